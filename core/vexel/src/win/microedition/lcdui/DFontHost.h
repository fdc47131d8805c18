#pragma once
// What the system fonts need from their surroundings: the engine's window and pixel-doubling
// flag (filled in by the host at start-up) and the text renderer, which is the platform's GDI
// unless a test puts its own in place.
#include <cstdint>

#include "platform/gdi_text.h"
#include "platform/window.h"

namespace tqm::microedition::lcdui {

class DCharMask;

struct DFontMetrics {
  int32_t height = 0;
  int32_t ascent = 0;
  int32_t descent = 0;
};

class DFontRenderer {
 public:
  virtual ~DFontRenderer() = default;
  // Vertical dots per inch of the foreground window's device context.
  virtual int32_t dotsPerInch() = 0;
  // The metrics of the platform font made from `font`.
  virtual DFontMetrics metrics(const LOGFONTW& font) = 0;
  // Resizes `mask` to the unit's advance by the font's height and fills it with the unit's
  // coverage; returns the font's metrics.
  virtual DFontMetrics renderGlyph(const LOGFONTW& font, char16_t unit, DCharMask& mask) = 0;
};

struct DFontHost {
  HWND engineWindow = nullptr;
  bool pixelDoubling = false;
  DFontRenderer* renderer = nullptr;  // null: the platform's GDI
};

DFontHost& fontHost();
// The host's renderer, or the GDI one.
DFontRenderer& fontRenderer();

}  // namespace tqm::microedition::lcdui
