#pragma once
// A bitmap font of 6 x 10 glyphs for exact layouts: every unit of the charset in one strip. The
// image factory must be installed.
#include <string>

#include "gamelib/ImageFont.h"

namespace tqm::guilib::testing {

using gamelib::ImageFont;
using lang::DPtr;
using lang::DString;

inline constexpr int32_t kGlyphWidth = 6;
inline constexpr int32_t kGlyphHeight = 10;
// The space comes first: the font takes its width from the first glyph.
inline constexpr char16_t kCharset[] = u" ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?<>&;:-'()";

// Every unit of the charset as a glyph strip of 6-pixel cells.
inline void installFixtureFont() {
  const int32_t count = static_cast<int32_t>(std::char_traits<char16_t>::length(kCharset));
  ImageFont::s_images = new lang::DObjectArrayOf<microedition::lcdui::DImage>(ImageFont::kMaxStrips);
  ImageFont::s_charsets = new lang::DObjectArrayOf<DString>(ImageFont::kMaxStrips);
  ImageFont::s_glyphOffsets = new lang::DintArray2d(ImageFont::kMaxStrips);
  ImageFont::s_glyphWidths = new lang::DbyteArray2d(ImageFont::kMaxStrips);
  DPtr<microedition::lcdui::DImage> strip =
      microedition::lcdui::DImage::createImage(count * kGlyphWidth, kGlyphHeight);
  DPtr<microedition::lcdui::DGraphics> g = strip->getGraphics();
  g->setColor(0x202020);
  g->fillRect(0, 0, count * kGlyphWidth, kGlyphHeight);
  ImageFont::s_images[0] = strip;
  ImageFont::s_charsets[0] = new DString(kCharset, count);
  DPtr<lang::DintArray> offsets = new lang::DintArray(count + 1);
  DPtr<lang::DbyteArray> widths = new lang::DbyteArray(count + 1);
  for (int32_t i = 0; i < count; ++i) {
    widths[i] = kGlyphWidth;
    offsets[i + 1] = offsets[i] + kGlyphWidth;
  }
  ImageFont::s_glyphOffsets[0] = offsets;
  ImageFont::s_glyphWidths[0] = widths;
  ImageFont::s_fontCount = 1;
  ImageFont::s_letterSpacing = 0;
}

inline void removeFixtureFont() {
  ImageFont::s_images = nullptr;
  ImageFont::s_charsets = nullptr;
  ImageFont::s_glyphOffsets = nullptr;
  ImageFont::s_glyphWidths = nullptr;
  ImageFont::s_fontCount = 0;
}

}  // namespace tqm::guilib::testing
