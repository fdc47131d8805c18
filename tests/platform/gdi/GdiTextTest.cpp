/*
 * Tests text and fill drawing on memory DCs: font heights, metrics and advances; glyph cells
 * painted by ExtTextOutW; underline placement; FillRect and GetPixel on 16-bit bitmaps; and the
 * fallback when a selected font is deleted. The fixture pins the rendering face to DejaVu Sans for
 * each test and unpins it afterwards. TextTarget owns a 32-bit top-down DIB selected into a DC. It
 * restores the DC's original bitmap and font before deleting its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi_text.h"

namespace {

// The LOGFONTW is zero-initialised, so the copied face name is already terminated. A negative
// height asks for an em size and a positive one for a cell height.
LOGFONTW fontOf(const char16_t* face, LONG height, LONG weight = FW_NORMAL, BYTE underline = 0) {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  font.lfUnderline = underline;
  std::u16string_view name = face;
  std::copy(name.begin(), name.end(), font.lfFaceName);
  return font;
}

// A memory DC holding a top-down 32-bit DIB of its own, and optionally a font.
class TextTarget {
 public:
  // The height is negated so the DIB is top-down and word(x, y) can index row y straight from
  // m_bits.
  TextTarget(int width, int height) : m_width(width) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
    m_dc = CreateCompatibleDC(nullptr);
    m_previousBitmap = SelectObject(m_dc, m_bitmap);
  }
  // Selecting the saved font back returns the test's font, which is then deleted. The bitmap is
  // likewise deselected before deletion, since a selected bitmap cannot be deleted.
  ~TextTarget() {
    if (m_font) DeleteObject(SelectObject(m_dc, m_previousFont));
    SelectObject(m_dc, m_previousBitmap);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  TextTarget(const TextTarget&) = delete;
  TextTarget& operator=(const TextTarget&) = delete;

  // The first select saves the DC's original font for the destructor. Later selects delete the
  // font they replace, so only one created font is alive at a time.
  void select(const LOGFONTW& logfont) {
    HFONT font = CreateFontIndirectW(&logfont);
    HGDIOBJ previous = SelectObject(m_dc, font);
    if (m_font) DeleteObject(m_font);
    else m_previousFont = previous;
    m_font = font;
  }

  TEXTMETRICW metrics() const {
    TEXTMETRICW text{};
    EXPECT_TRUE(GetTextMetricsW(m_dc, &text));
    return text;
  }

  int width(char16_t unit) const {
    int width = -1;
    EXPECT_TRUE(GetCharWidth32(m_dc, unit, unit, &width));
    return width;
  }

  // Rows are m_width * 4 bytes with no padding. The low 24 bits of the word are the colour, with
  // white as 0xFFFFFF.
  uint32_t word(int x, int y) const {
    uint32_t value;
    std::memcpy(&value, static_cast<const uint8_t*>(m_bits) + (y * m_width + x) * 4, 4);
    return value;
  }

  HDC dc() const { return m_dc; }

 private:
  int m_width;
  void* m_bits = nullptr;
  HBITMAP m_bitmap;
  HDC m_dc;
  HGDIOBJ m_previousBitmap;
  HGDIOBJ m_previousFont = nullptr;
  HFONT m_font = nullptr;
};

class GdiTextTest : public ::testing::Test {
 protected:
  GdiTextTest() { platform::pinFontFace(u"DejaVu Sans"); }
  ~GdiTextTest() override { platform::pinFontFace(nullptr); }
};

TEST_F(GdiTextTest, NegativeHeightsAreEmsPositiveOnesCells) {
  TextTarget target(1, 1);
  target.select(fontOf(u"Tahoma", -12));
  TEXTMETRICW em = target.metrics();
  const int emWidth = target.width(u'W');
  // The cell from a -12 em exceeds 12. Asking for that cell height as a positive height gives the
  // same font back, with the same metrics and advance.
  EXPECT_EQ(em.tmHeight, em.tmAscent + em.tmDescent);
  EXPECT_GT(em.tmHeight, 12);  // the cell is taller than the em
  target.select(fontOf(u"Tahoma", em.tmHeight));
  TEXTMETRICW cell = target.metrics();
  EXPECT_EQ(cell.tmHeight, em.tmHeight);
  EXPECT_EQ(cell.tmAscent, em.tmAscent);
  EXPECT_EQ(target.width(u'W'), emWidth);
  target.select(fontOf(u"Tahoma", -24));
  // Doubling the em to -24 must grow the cell by more than half its size.
  EXPECT_GT(target.metrics().tmHeight, em.tmHeight * 3 / 2);
}

TEST_F(GdiTextTest, AdvancesAreWholePixelsAndMonospaceIsEven) {
  TextTarget target(1, 1);
  target.select(fontOf(u"Tahoma", -12));
  EXPECT_LT(target.width(u'i'), target.width(u'W'));
  int widths[3] = {};
  // The range 'a' to 'c' fills three widths; a reversed range is refused.
  EXPECT_TRUE(GetCharWidth32(target.dc(), u'a', u'c', widths));
  EXPECT_GT(widths[0], 0);
  EXPECT_FALSE(GetCharWidth32(target.dc(), u'c', u'a', widths));

  // Monospace comes from the pinned mono face, not from the Courier New name.
  platform::pinFontFace(u"DejaVu Sans Mono");
  target.select(fontOf(u"Courier New", -12));
  EXPECT_EQ(target.width(u'i'), target.width(u'W'));
  target.select(fontOf(u"Courier New", -12, FW_BOLD));
  EXPECT_EQ(target.metrics().tmWeight, FW_BOLD);
}

TEST_F(GdiTextTest, TextPaintsItsCellInTheBackgroundColour) {
  TextTarget target(40, 20);
  RECT all{0, 0, 40, 20};
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(target.dc(), &all, white);
  DeleteObject(white);
  target.select(fontOf(u"Tahoma", -12));
  // Returns the previous colour, black by default.
  EXPECT_EQ(SetTextColor(target.dc(), RGB(255, 255, 255)), RGB(0, 0, 0));
  SetBkColor(target.dc(), RGB(0, 0, 0));
  const int advance = target.width(u'A'), height = target.metrics().tmHeight;
  EXPECT_TRUE(ExtTextOutW(target.dc(), 2, 1, 0, nullptr, u"A ", 2, nullptr));
  bool inked = false;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      const uint32_t word = target.word(x, y);
      // The cells run from x 2 across the advances of 'A' and the space, and from y 1 down the
      // cell height. Outside them stays white, the space's cell is solid black background, and
      // full white ink must appear somewhere.
      const bool inCells = x >= 2 && x < 2 + advance + target.width(u' ') && y >= 1 && y < 1 + height;
      if (!inCells) {
        EXPECT_EQ(word, 0xFFFFFFu) << x << "," << y;  // untouched
      } else if (x >= 2 + advance) {
        EXPECT_EQ(word, 0u) << x << "," << y;  // the space's cell
      }
      // White text on black: each channel carries the same coverage.
      EXPECT_EQ(word & 0xFF, (word >> 8) & 0xFF);
      inked |= inCells && word == 0xFFFFFF;
    }
  EXPECT_TRUE(inked);
  EXPECT_EQ(GetPixel(target.dc(), 0, 0), RGB(255, 255, 255));
  // x 40 is one past the 40-pixel width, so GetPixel answers CLR_INVALID.
  EXPECT_EQ(GetPixel(target.dc(), 40, 0), CLR_INVALID);
}

TEST_F(GdiTextTest, UnderlineLiesInsideTheCell) {
  TextTarget target(20, 30);
  target.select(fontOf(u"Tahoma", -12, FW_NORMAL, 1));
  SetTextColor(target.dc(), RGB(255, 255, 255));
  SetBkColor(target.dc(), RGB(0, 0, 0));
  const int height = target.metrics().tmHeight;
  // A space draws no glyph ink, so the white rows in column 0 are the underline. They must lie at
  // or below the ascent row and above the cell bottom.
  ExtTextOutW(target.dc(), 0, 0, 0, nullptr, u" ", 1, nullptr);
  std::vector<int> rows;
  for (int y = 0; y < 30; ++y)
    if (target.word(0, y) == 0xFFFFFF) rows.push_back(y);
  ASSERT_FALSE(rows.empty());
  EXPECT_GT(rows.front(), target.metrics().tmAscent - 1);
  EXPECT_LT(rows.back(), height);
}

TEST_F(GdiTextTest, PaintingOn16BitBitmaps) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 3, -2, 1, 16, BI_BITFIELDS, 0, 0, 0, 0, 0};
  info.bmiColors[0] = 0xF800, info.bmiColors[1] = 0x07E0, info.bmiColors[2] = 0x001F;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bitmap);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // The rectangle runs to x 5, past the 3-pixel width. FillRect clips it and returns 1, leaving
  // pixel 0 untouched.
  RECT part{1, 0, 5, 1};
  EXPECT_EQ(FillRect(dc, &part, red), 1);
  EXPECT_EQ(static_cast<uint16_t*>(bits)[0], 0);
  EXPECT_EQ(static_cast<uint16_t*>(bits)[1], 0xF800);
  // GetPixel widens 565 red back to a full 255.
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(255, 0, 0));
  EXPECT_EQ(FillRect(nullptr, &part, red), 0);
  DeleteDC(dc);
  DeleteObject(bitmap);
  DeleteObject(red);
}

TEST_F(GdiTextTest, ADeletedFontFallsBackToTheSystemFont) {
  HDC dc = CreateCompatibleDC(nullptr);
  LOGFONTW big = fontOf(u"Tahoma", -40);
  HFONT font = CreateFontIndirectW(&big);
  // SelectObject returns the DC's default font; selecting that back returns the Tahoma font.
  HGDIOBJ system = SelectObject(dc, font);
  ASSERT_NE(system, nullptr);
  TEXTMETRICW text{};
  GetTextMetricsW(dc, &text);
  EXPECT_GT(text.tmHeight, 40);
  EXPECT_EQ(SelectObject(dc, system), font);
  SelectObject(dc, font);
  // Deleted while still selected, so the later metrics come from a smaller font under 40.
  DeleteObject(font);
  GetTextMetricsW(dc, &text);
  EXPECT_LT(text.tmHeight, 40);
  DeleteDC(dc);
}

}  // namespace
