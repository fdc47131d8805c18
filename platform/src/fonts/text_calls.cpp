/*
 * Implements the Win32 text calls over ScaledFont. Font objects hold a LOGFONTW. Each call looks
 * up the DC's selected font and uses the stock system font once that handle no longer resolves.
 * Every call builds a fresh ScaledFont from the LOGFONTW, while face files and FreeType faces are
 * cached lower down. ExtTextOutW fills each character's cell with the background colour, blends
 * the glyph's coverage in the text colour and then paints the underline rows.
 */
#include <algorithm>

#include "../gdi/gdi_objects.h"
#include "../gdi/painting.h"
#include "face_files.h"
#include "platform/gdi_text.h"
#include "scaled_font.h"

namespace platform::gdi {

Font* systemFont() {
  // Built once, on first use, and marked stock so DeleteObject never frees it. The name is copied
  // into a zeroed LOGFONTW, so it stays null-terminated.
  static Font* font = [] {
    LOGFONTW logfont{};
    logfont.lfWeight = FW_NORMAL;
    std::u16string_view name = u"Tahoma";
    std::copy(name.begin(), name.end(), logfont.lfFaceName);
    auto* made = new Font(logfont);
    made->stock = true;
    return made;
  }();
  return font;
}

}  // namespace platform::gdi

namespace {

using platform::gdi::DeviceContext;
using platform::gdi::Font;

// The font selected into the DC (the system font once the selected one is deleted).
const LOGFONTW* selectedFont(HDC dc) {
  // A handle that is not a DC gives null, which every caller turns into FALSE.
  auto* context = platform::gdi::find<DeviceContext>(dc);
  if (!context) return nullptr;
  Font* font = platform::gdi::find<Font>(context->font);
  return &(font ? font : platform::gdi::systemFont())->logfont;
}

BYTE mix(BYTE from, BYTE to, int coverage) {
  // Linear mix rounded to nearest: coverage 0 keeps `from` and 255 gives `to`. Example: from 0 to
  // 255 at coverage 128 gives (32640 + 127) / 255 = 128.
  return static_cast<BYTE>((from * (255 - coverage) + to * coverage + 127) / 255);
}

// Paints `coverage` of the text colour over what the pixel holds.
void blend(platform::gdi::Bitmap& bitmap, int x, int y, COLORREF text, int coverage) {
  // Each pixel is clipped to the bitmap, so glyphs may hang over any edge. Zero coverage skips the
  // read and write.
  if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height || coverage == 0) return;
  COLORREF under = platform::gdi::colorAt(bitmap, x, y);
  platform::gdi::setColorAt(bitmap, x, y,
                            RGB(mix(GetRValue(under), GetRValue(text), coverage),
                                mix(GetGValue(under), GetGValue(text), coverage),
                                mix(GetBValue(under), GetBValue(text), coverage)));
}

void drawGlyph(platform::gdi::Bitmap& bitmap, const platform::fonts::GlyphCoverage& glyph,
               int penX, int baseline, COLORREF text) {
  for (int row = 0; row < glyph.rows; ++row) {
    const uint8_t* line = glyph.coverage + static_cast<ptrdiff_t>(row) * glyph.pitch;
    for (int column = 0; column < glyph.width; ++column)
      blend(bitmap, penX + glyph.left + column, baseline - glyph.top + row, text, line[column]);
  }
}

}  // namespace

HFONT CreateFontIndirectW(const LOGFONTW* font) {
  if (!font) return nullptr;
  // Cast through GdiObject, so the handle is the base pointer that the find lookups expect.
  return reinterpret_cast<HFONT>(static_cast<platform::gdi::GdiObject*>(new Font(*font)));
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics) {
  const LOGFONTW* logfont = selectedFont(dc);
  if (!logfont || !metrics) return FALSE;
  platform::fonts::ScaledFont font(*logfont);
  *metrics = TEXTMETRICW{};
  metrics->tmHeight = font.height();
  metrics->tmAscent = font.ascent();
  metrics->tmDescent = font.descent();
  metrics->tmAveCharWidth = font.averageWidth();
  metrics->tmMaxCharWidth = font.maxWidth();
  // Only two weights are reported: FW_BOLD from lfWeight >= FW_BOLD, otherwise FW_NORMAL.
  metrics->tmWeight = logfont->lfWeight >= FW_BOLD ? FW_BOLD : FW_NORMAL;
  metrics->tmDigitizedAspectX = metrics->tmDigitizedAspectY = 96;
  metrics->tmFirstChar = u' ';
  metrics->tmLastChar = u'\xFFFD';
  metrics->tmDefaultChar = u'?';
  metrics->tmBreakChar = u' ';
  metrics->tmItalic = logfont->lfItalic ? 1 : 0;
  metrics->tmUnderlined = font.underlined() ? 1 : 0;
  metrics->tmCharSet = DEFAULT_CHARSET;
  return TRUE;
}

BOOL GetCharWidth32(HDC dc, UINT first, UINT last, int* widths) {
  const LOGFONTW* logfont = selectedFont(dc);
  // Codes are UTF-16 units, so last may not exceed 0xFFFF; widths must hold last - first + 1
  // entries.
  if (!logfont || !widths || last < first || last > 0xFFFF) return FALSE;
  platform::fonts::ScaledFont font(*logfont);
  for (UINT code = first; code <= last; ++code)
    widths[code - first] = font.advance(static_cast<char16_t>(code));
  return TRUE;
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const int* dx) {
  platform::gdi::Bitmap* bitmap = platform::gdi::drawingBitmap(dc);
  const LOGFONTW* logfont = selectedFont(dc);
  // A null text is allowed only with a count of 0.
  if (!bitmap || !logfont || (count > 0 && !text)) return FALSE;
  const auto& context = *platform::gdi::find<DeviceContext>(dc);
  if ((options & ETO_OPAQUE) && rect)
    platform::gdi::fillArea(*bitmap, rect->left, rect->top, rect->right, rect->bottom,
                            context.backgroundColor);
  platform::fonts::ScaledFont font(*logfont);
  int penX = x;
  for (UINT i = 0; i < count; ++i) {
    // Widths passed in dx take precedence over the font's own advances.
    int advance = dx ? dx[i] : font.advance(text[i]);
    // Each character's cell is painted with the background colour, whether or not ETO_OPAQUE was
    // given.
    platform::gdi::fillArea(*bitmap, penX, y, penX + advance, y + font.height(),
                            context.backgroundColor);
    // y is the top of the cell, so the baseline lies ascent rows below it.
    drawGlyph(*bitmap, font.glyph(text[i]), penX, y + font.ascent(), context.textColor);
    if (font.underlined())
      platform::gdi::fillArea(*bitmap, penX, y + font.underlineTop(), penX + advance,
                              y + font.underlineTop() + font.underlineRows(), context.textColor);
    penX += advance;
  }
  return TRUE;
}

namespace platform {

// A null name stores an empty string, which ends the pin.
void pinFontFace(LPCWSTR faceName) { fonts::setPinnedFace(faceName ? faceName : u""); }

}  // namespace platform
