/*
 * Builds and caches fonts and their glyph masks. getFont maps face, size and mode to a platform
 * name and pixel height, looks the font up in a two-level cache (style and height, then face name)
 * and makes it on a miss; each font keeps a table from code unit to coverage mask, filled by the
 * renderer on first use, which stringWidth, charWidth and drawChar all go through.
 */
#include "win/microedition/lcdui/DFont.h"

#include <algorithm>

#include "common/lang/DGlobals.h"
#include "common/lang/DInteger.h"
#include "raster/RasterBlit.h"
#include "raster/RasterPixelFormat.h"
#include "razterizer/microedition/lcdui/DGraphicsRaz.h"
#include "win/microedition/lcdui/DFontHost.h"
#include "win/microedition/lcdui/FontSizes.h"

namespace tqm::microedition::lcdui {

namespace {

constexpr int32_t kTableCapacity = 11;
constexpr int32_t kTableLoadFactor = 75;
constexpr int kTintedMaskChannel = 3;

// Style bits OR the pixel height in the upper half, built unsigned since heights are often
// negative.
int32_t cacheKey(int32_t style, int32_t pixelHeight) {
  // Example: style 1 (bold) with height -12 gives 0xFFF40001.
  return static_cast<int32_t>(static_cast<uint32_t>(style) |
                              static_cast<uint32_t>(pixelHeight) << 16);
}

lang::DStaticPtr<util::DHashtable> s_fonts;
lang::DStaticPtr<DFont> s_defaultFont;

void copyMetrics(const DFontMetrics& from, int32_t& height, int32_t& ascent, int32_t& descent) {
  height = from.height;
  ascent = from.ascent;
  descent = from.descent;
}

}  // namespace

DFont::DFont(DPtr<DString> faceName, int32_t style, int32_t pixelHeight)
    : m_style(style),
      m_glyphs(new util::DHashtable(kTableCapacity, kTableLoadFactor)),
      m_faceName(new DString(std::move(faceName))) {
  // The first metrics come from a raster-precision font; the first rendered glyph replaces them.
  copyMetrics(fontRenderer().metrics(logFont(pixelHeight, OUT_RASTER_PRECIS)), m_height, m_ascent,
              m_descent);
}

DPtr<DFont> DFont::getFont(int32_t face, int32_t style, int32_t size, int32_t sizeMode) {
  DPtr<DString> name = fontFaceName(face);
  const int32_t dpi = sizeMode == 1 ? fontRenderer().dotsPerInch() : 0;
  const int32_t pixelHeight = fontPixelHeight(size, sizeMode, dpi, fontHost().pixelDoubling);
  if (!s_fonts) s_fonts = new util::DHashtable(kTableCapacity, kTableLoadFactor);
  DPtr<lang::DInteger> key = new lang::DInteger(cacheKey(style, pixelHeight));
  auto* faces = static_cast<util::DHashtable*>(s_fonts->get(key));
  // Faces 32 and 64 map to the same face name, so both are looked up under one entry here.
  DPtr<DFont> font = faces ? static_cast<DFont*>(faces->get(name)) : nullptr;
  if (!font) {
    font = new DFont(name, style, pixelHeight);
    if (!faces) {
      DPtr<util::DHashtable> made = new util::DHashtable(kTableCapacity, kTableLoadFactor);
      s_fonts->put(key, made);
      faces = made.get();
    }
    faces->put(name, font);
  }
  // Set on cache hits too, so a font reached through several face codes reports whichever asked
  // for it last.
  font->m_face = face;
  return font;
}

DPtr<DFont> DFont::getDefaultFont() {
  // Size mode 1, so the pixel height follows the renderer's dots per inch at the first call.
  if (!s_defaultFont) s_defaultFont = getFont(FontFace::SYSTEM, FontStyle::PLAIN, FontSize::SMALL, 1);
  return s_defaultFont;
}

void DFont::releaseAll() {
  s_defaultFont.release();
  s_fonts.release();
}

LOGFONTW DFont::logFont(int32_t height, BYTE outPrecision) const {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWeight = (m_style & FontStyle::BOLD) ? FW_BOLD : FW_NORMAL;
  font.lfItalic = (m_style & FontStyle::ITALIC) ? 1 : 0;
  font.lfUnderline = (m_style & FontStyle::UNDERLINED) ? 1 : 0;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfOutPrecision = outPrecision;
  font.lfQuality = ANTIALIASED_QUALITY;
  // The name is cut to leave room for the terminator, which the zeroed structure supplies.
  std::u16string_view name = m_faceName->view().substr(0, LF_FACESIZE - 1);
  std::copy(name.begin(), name.end(), font.lfFaceName);
  return font;
}

DPtr<DCharMask> DFont::getCharMask(int32_t code) {
  if (!m_glyphs) return nullptr;
  if (auto* known = static_cast<DCharMask*>(m_glyphs->get(code))) return known;
  DPtr<DCharMask> mask = new DCharMask(code, 0, m_height);
  // The mask is stored before rendering, at width 0; renderGlyph resizes it to the unit's advance
  // by the font's height.
  m_glyphs->put(code, mask);
  // Rendering makes the platform font afresh, whose metrics then stand for this font.
  copyMetrics(fontRenderer().renderGlyph(logFont(m_height, OUT_DEFAULT_PRECIS),
                                         static_cast<char16_t>(code), *mask),
              m_height, m_ascent, m_descent);
  return mask;
}

int32_t DFont::charWidth(int32_t code) {
  if (!m_glyphs) return 0;
  return getCharMask(code)->width();
}

int32_t DFont::stringWidth(DPtr<DString> text) {
  int32_t width = 0;
  // Sums per UTF-16 unit, so a surrogate pair counts as two separately rendered units; each unseen
  // unit is rendered once while measuring.
  for (char16_t unit : text->view()) width += charWidth(unit);
  return width;
}

int32_t DFont::drawChar(DPtr<DGraphics> g, int32_t code, int32_t x, int32_t y) {
  // Only the raster context has a surface to blit onto.
  if (!g->isClass("DGraphicsRaz")) return 0;
  DPtr<DCharMask> mask = getCharMask(code);
  if (!mask) return 0;
  auto& context = static_cast<DGraphicsRaz&>(*g);
  // The mask is described as a one-byte-per-pixel alpha image whose pitch equals its width, then
  // blended in the context's ARGB colour.
  RasterDescriptor coverage;
  coverage.format = RasterFormat::Alpha8;
  coverage.width = mask->width();
  coverage.height = mask->height();
  coverage.pitch = mask->width();
  coverage.pixels = mask->pixels();
  coverage.extra = 1;
  RasterSurface glyph(coverage);
  context.surface().blitTintedMask(x, y, &glyph, static_cast<uint32_t>(context.getARGBColor()),
                                   kTintedMaskChannel, RasterOrientation::Normal);
  return mask->width();
}

}  // namespace tqm::microedition::lcdui
