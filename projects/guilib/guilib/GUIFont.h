#pragma once
// A font of the toolkit: a system font with an optional colour (kind 0) or the game's bitmap
// font (kind 1), measured and drawn the same way.
#include <cstdint>

#include "common/lang/DString.h"
#include "graphics_common/microedition/lcdui/DGraphics.h"
#include "guilib/ImageFontRef.h"
#include "win/microedition/lcdui/DFont.h"

namespace tqm::guilib {

using lang::DPtr;
using lang::DString;
using microedition::lcdui::DFont;
using microedition::lcdui::DGraphics;

class GUIFont : public lang::DObject {
 public:
  DOBJECT_CLASS_NAME(GUIFont)

  static constexpr int32_t kSystem = 0;
  static constexpr int32_t kImage = 1;

  // `color` 0xRRGGBB, or -1 to draw in the context's colour.
  GUIFont(DPtr<DFont> font, int32_t color);
  explicit GUIFont(DPtr<ImageFontRef> font);
  ~GUIFont() override;

  int32_t getHeight() const;
  int32_t stringWidth(DPtr<DString> s) const;
  // Leaves the context's colour, font and clip as they were. A bitmap-font text wider than a
  // nonzero maxWidth is shortened and ends in "...".
  void drawString(DPtr<DGraphics> g, DPtr<DString> s, int32_t x, int32_t y, int32_t anchor,
                  int32_t maxWidth) const;

  int32_t kind;
  DPtr<ImageFontRef> imageFont;
  DPtr<DFont> systemFont;
  int32_t color = -1;
};

}  // namespace tqm::guilib
