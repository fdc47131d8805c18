#include "gamelib/ImageFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamelib/ScreenCanvas.h"
#include "projects/gamelib/gamelib/AssetArchive.h"
#include "support/Narrow.h"
#include "win/microedition/lcdui/DFont.h"

namespace tqm::gamelib {
namespace {

using lang::DExceptionBase;

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr int kWidth = 40;
constexpr int kHeight = 20;
constexpr int kGlyphHeight = 6;

struct Glyph {
  std::string character;  // UTF-8 of one character
  int8_t width;
  uint32_t colour;  // 0: transparent
};

std::string metricsOf(const std::vector<Glyph>& glyphs, int8_t spacing) {
  std::string bytes{static_cast<char>(glyphs.size()), static_cast<char>(spacing)};
  for (const Glyph& g : glyphs) bytes += utfRecord(g.character) + static_cast<char>(g.width);
  return bytes;
}

std::string stripOf(const std::vector<Glyph>& glyphs) {
  std::vector<uint32_t> columns;
  for (const Glyph& g : glyphs) columns.insert(columns.end(), static_cast<size_t>(g.width), g.colour);
  std::vector<uint32_t> pixels;
  for (int y = 0; y < kGlyphHeight; ++y) pixels.insert(pixels.end(), columns.begin(), columns.end());
  return pngOf(static_cast<int>(columns.size()), kGlyphHeight, pixels);
}

class ImageFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScreenCanvas::s_screenWidth = kWidth;
    ScreenCanvas::s_screenHeight = kHeight;
  }
  void TearDown() override {
    ScreenCanvas::s_screenWidth = 0;
    ScreenCanvas::s_screenHeight = 0;
  }
  void addStrip(int index, const std::vector<Glyph>& glyphs, int8_t spacing) {
    const std::string name = "fonts/font_" + std::to_string(index);
    m_archive.add(name + ".png", stripOf(glyphs)).add(name + ".dat", metricsOf(glyphs, spacing));
  }
  // Strip 0 has the space, A and a zero-width B; strip 1 another A and C; strip 2's metrics end
  // early, so it is not counted, and strip 3, counted as the third, is not searched.
  void loadStandardFont() {
    addStrip(0, {{" ", 3, 0}, {"A", 2, kRed}, {"B", 0, kRed}}, 1);
    addStrip(1, {{"A", 5, kGreen}, {"C", 3, kBlue}}, 1);
    m_archive.add("fonts/font_2.png", stripOf({{"D", 2, kRed}}))
        .add("fonts/font_2.dat", metricsOf({{"D", 2, kRed}}, 1).substr(0, 4));
    addStrip(3, {{"E", 2, kRed}}, 1);
    m_archive.mount({u"fonts/"});
    ImageFont::loadFonts(nullptr, u"", false);
  }
  DPtr<DImage> whiteScreen() {
    DPtr<DImage> screen = DImage::createImage(kWidth, kHeight);
    DPtr<DGraphics> g = screen->getGraphics();
    g->setColor(0xFFFFFF);
    g->fillRect(0, 0, kWidth, kHeight);
    return screen;
  }
  static std::vector<uint32_t> pixelsOf(const DPtr<DImage>& image) {
    DPtr<lang::DintArray> rgb = new lang::DintArray(kWidth * kHeight);
    image->getRGB(rgb, 0, kWidth, 0, 0, kWidth, kHeight);
    return std::vector<uint32_t>(rgb->data, rgb->data + rgb->length);
  }
  // The screen keeps 16 bits a pixel: each channel is near full or near empty here.
  static char colourOf(uint32_t argb) {
    const bool red = (argb >> 16 & 0xFF) > 0xF0;
    const bool green = (argb >> 8 & 0xFF) > 0xF0;
    const bool blue = (argb & 0xFF) > 0xF0;
    return red && green && blue ? '.' : red ? 'R' : green ? 'G' : 'B';
  }
  // The colour of each column of row `y`: '.' white, 'R', 'G', 'B'.
  static std::string rowOf(const DPtr<DImage>& image, int y) {
    std::string row;
    const std::vector<uint32_t> pixels = pixelsOf(image);
    for (int x = 0; x < kWidth; ++x) row += colourOf(pixels[static_cast<size_t>(y * kWidth + x)]);
    return row;
  }
  // Top-left corner of the drawn pixels, or (-1, -1).
  static std::pair<int, int> cornerOf(const DPtr<DImage>& image) {
    const std::vector<uint32_t> pixels = pixelsOf(image);
    int left = -1, top = -1;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (colourOf(pixels[static_cast<size_t>(y * kWidth + x)]) != '.') {
          if (top < 0) top = y;
          if (left < 0 || x < left) left = x;
        }
    return {left, top};
  }

  AssetArchive m_archive;
};

TEST_F(ImageFontTest, OnlyStripsReadWholeAreCounted) {
  loadStandardFont();
  EXPECT_EQ(ImageFont::s_fontCount, 3);
  EXPECT_EQ(ImageFont::getHeight(), kGlyphHeight);
  EXPECT_EQ(narrow(DPtr<DString>(ImageFont::s_charsets[2])->view()), "");
}

TEST_F(ImageFontTest, AdvancesAddTheSpacingToEachGlyph) {
  loadStandardFont();
  const std::pair<const char16_t*, int32_t> cases[] = {
      {u"", 0},   {u"A", 3},  {u" ", 4},  {u"C", 4},    {u"AC", 7},
      {u"B", 1},  // a zero-width glyph still advances by the spacing
      {u"Z", 0},  {u"D", 0},  {u"E", 0},  // in no strip searched
      {u"a c", 11},  // measured upper-cased, as drawn
  };
  for (const auto& [text, width] : cases)
    EXPECT_EQ(ImageFont::stringWidth(text), width) << narrow(text);
}

// A font of capitals only: lower case, umlauts included, is measured and drawn as its capital;
// the sharp s, which has no capital there, as "SS", though the font has the small letter.
TEST_F(ImageFontTest, LowerCaseIsMeasuredAndDrawnAsItsCapital) {
  addStrip(0,
           {{" ", 3, 0}, {"\xC3\x84", 4, kGreen}, {"O", 2, kBlue}, {"S", 1, kRed},
            {"\xC3\x9F", 4, kGreen}},
           1);
  m_archive.mount({u"fonts/"});
  ImageFont::loadFonts(nullptr, u"", false);
  EXPECT_EQ(ImageFont::stringWidth(u"\u00E4o"), ImageFont::stringWidth(u"\u00C4O"));
  EXPECT_EQ(ImageFont::stringWidth(u"\u00E4o"), 5 + 3);
  EXPECT_EQ(ImageFont::stringWidth(u"o\u00DFo"), ImageFont::stringWidth(u"OSSO"));
  DPtr<DImage> screen = whiteScreen();
  // Right-aligned at 16: the measure is what is drawn.
  ImageFont::drawString(screen->getGraphics(), u"\u00E4o\u00DF", 16, 0, 8);
  EXPECT_EQ(rowOf(screen, 0), "....GGGG.BB.R.R.........................");
}

TEST_F(ImageFontTest, ANegativeSpacingTightensEveryAdvance) {
  addStrip(0, {{" ", 3, 0}, {"A", 2, kRed}}, -1);
  m_archive.mount({u"fonts/"});
  ImageFont::loadFonts(nullptr, u"", false);
  EXPECT_EQ(ImageFont::stringWidth(u"A A"), 1 + 2 + 1);
}

TEST_F(ImageFontTest, GlyphsComeFromTheFirstStripThatHasThem) {
  loadStandardFont();
  DPtr<DImage> screen = whiteScreen();
  ImageFont::drawString(screen->getGraphics(), u"a cbz", 1, 2, 0);
  // A from strip 0 (red, 2 wide), the space, C from strip 1 (blue); B draws nothing.
  EXPECT_EQ(rowOf(screen, 2), ".RR.....BBB.............................");
  EXPECT_EQ(rowOf(screen, 2 + kGlyphHeight), std::string(kWidth, '.'));
}

TEST_F(ImageFontTest, AnchorsMoveTheText) {
  loadStandardFont();
  struct Case {
    int32_t anchor;
    int x, y;
  };
  // "A" is 3 wide and 6 high, drawn for (20, 10).
  const Case cases[] = {
      {0, 20, 10},      {4 | 16, 20, 10}, {1, 19, 10}, {8, 17, 10}, {1 | 8, 16, 10},
      {64, 20, 7},      {32, 20, 4},      {2, 20, 7},  {2 | 32, 20, 1},
  };
  for (const Case& c : cases) {
    DPtr<DImage> screen = whiteScreen();
    ImageFont::drawString(screen->getGraphics(), u"A", 20, 10, c.anchor);
    EXPECT_EQ(cornerOf(screen), std::make_pair(c.x, c.y)) << "anchor " << c.anchor;
  }
}

TEST_F(ImageFontTest, TextOffTheScreenIsNotDrawnAndTheClipEndsFull) {
  loadStandardFont();
  struct Case {
    int32_t y;
    bool processed;
  };
  const Case cases[] = {{-kGlyphHeight - 1, false}, {-kGlyphHeight, true}, {kHeight - 1, true},
                        {kHeight, false}};
  for (const Case& c : cases) {
    DPtr<DImage> screen = whiteScreen();
    DPtr<DGraphics> g = screen->getGraphics();
    g->setClip(1, 1, 2, 2);
    ImageFont::drawString(g, u"A", 0, c.y, 0);
    // Each glyph leaves the whole screen as the clip.
    EXPECT_EQ(g->getClipWidth(), c.processed ? kWidth : 2) << c.y;
  }
}

TEST_F(ImageFontTest, BeforeLoadingOnlyDrawingIsQuiet) {
  m_archive.mount();
  DPtr<DImage> screen = whiteScreen();
  EXPECT_NO_THROW(ImageFont::drawString(screen->getGraphics(), u"A", 0, 0, 0));
  EXPECT_THROW(ImageFont::getHeight(), DExceptionBase);
  EXPECT_THROW(ImageFont::stringWidth(u" "), DExceptionBase);
}

TEST_F(ImageFontTest, TheSystemFontReplacesTheStrips) {
  addStrip(0, {{" ", 3, 0}, {"A", 2, kRed}}, 1);
  m_archive.mount({u"fonts/"});
  ImageFont::s_useSystemFont = true;
  ImageFont::loadFonts(nullptr, u"", false);
  EXPECT_FALSE(ImageFont::s_images);
  DPtr<microedition::lcdui::DFont> font = microedition::lcdui::DFont::getDefaultFont();
  EXPECT_EQ(ImageFont::getHeight(), font->getHeight());
  EXPECT_EQ(ImageFont::stringWidth(u"Ab"), font->stringWidth(u"Ab"));
}

}  // namespace
}  // namespace tqm::gamelib
