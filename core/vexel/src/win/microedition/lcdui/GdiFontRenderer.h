#pragma once
// Fonts and glyphs through the platform's GDI: metrics from a font selected into a memory DC,
// glyphs drawn white on black into a 32-bit bitmap of the glyph's own cell, whose blue bytes
// are the coverage.
#include "win/microedition/lcdui/DFontHost.h"

namespace tqm::microedition::lcdui {

class GdiFontRenderer : public DFontRenderer {
 public:
  int32_t dotsPerInch() override;
  DFontMetrics metrics(const LOGFONTW& font) override;
  DFontMetrics renderGlyph(const LOGFONTW& font, char16_t unit, DCharMask& mask) override;
};

}  // namespace tqm::microedition::lcdui
