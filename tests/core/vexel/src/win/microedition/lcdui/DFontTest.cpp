/*
 * Tests DFont in two setups. DFontSizesTest puts RecordingRenderer into fontHost, which answers
 * fixed metrics and 5-pixel glyphs and keeps each LOGFONTW. It uses this to check how face, style,
 * size, size mode, resolution and pixel doubling become a platform font, and how fonts and glyphs
 * are cached. DFontGlyphTest renders real glyphs into images and checks masks, resolution and the
 * pixels drawString writes. Both clear the font cache with releaseAll so earlier fonts cannot hide
 * new requests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "razterizer/microedition/lcdui/DGraphicsRaz.h"
#include "razterizer/microedition/lcdui/DImageRaz.h"
#include "support/DisplayDeviceScope.h"
#include "support/GraphicsScope.h"
#include "support/ImagePixels.h"
#include "support/Thrown.h"
#include "win/microedition/lcdui/DFont.h"
#include "win/microedition/lcdui/DFontHost.h"

namespace {

using tqm::lang::DPtr;
using tqm::lang::DString;
using tqm::microedition::lcdui::DCharMask;
using tqm::microedition::lcdui::DFont;
using tqm::microedition::lcdui::DFontMetrics;
using tqm::microedition::lcdui::DFontRenderer;
using tqm::microedition::lcdui::DGraphics;
using tqm::microedition::lcdui::DGraphicsRaz;
using tqm::microedition::lcdui::DImageRaz;
using tqm::microedition::lcdui::fontHost;
namespace Code = tqm::lang::DExceptionCode;

// Answers every request with fixed metrics and a 5-pixel glyph, and keeps the requests.
class RecordingRenderer : public DFontRenderer {
 public:
  int32_t dotsPerInch() override { return dpi; }
  DFontMetrics metrics(const LOGFONTW& font) override {
    created.push_back(font);
    return {14, 11, 3};
  }
  DFontMetrics renderGlyph(const LOGFONTW& font, char16_t, DCharMask& mask) override {
    rendered.push_back(font);
    // Each glyph is 5 pixels wide and 14 high, so a string's width is 5 per character.
    mask.resize(5, 14);
    return {14, 11, 3};
  }

  int32_t dpi = 96;
  std::vector<LOGFONTW> created;
  std::vector<LOGFONTW> rendered;
};

std::u16string faceOf(const LOGFONTW& font) { return font.lfFaceName; }

class DFontSizesTest : public ::testing::Test {
 protected:
  DFontSizesTest() {
    DFont::releaseAll();
    fontHost().renderer = &renderer;
  }
  // Empties the cache and the host settings so the next test starts unchanged.
  ~DFontSizesTest() override {
    DFont::releaseAll();
    fontHost().renderer = nullptr;
    fontHost().pixelDoubling = false;
  }

  // The font the platform was asked for by one getFont.
  LOGFONTW requested(int face, int style, int size, int sizeMode) {
    // Clearing the cache first makes the request reach the renderer, which must see exactly one
    // creation.
    DFont::releaseAll();
    renderer.created.clear();
    DFont::getFont(face, style, size, sizeMode);
    EXPECT_EQ(renderer.created.size(), 1u);
    return renderer.created.back();
  }

  RecordingRenderer renderer;
};

TEST_F(DFontSizesTest, SizesMapToPlatformHeights) {
  struct Case {
    int face, style, size, sizeMode, dpi;
    bool doubled;
    std::u16string faceName;
    LONG height;
    LONG weight;
  };
  // At 96 dpi size 8 gives -12, and 192 dpi gives -24. Pixel doubling keeps eight tenths,
  // truncated: -12 becomes -9 and 13 becomes 10. Faces 32 and 64 both map to Courier New, and
  // style 1 maps to weight 700. Size mode 0 passes pixels through even when doubled, while mode 3
  // leaves height 0.
  const Case cases[] = {
      {0, 0, 8, 1, 96, false, u"Tahoma", -12, 400},        // the default font
      {0, 0, 0, 1, 96, false, u"Tahoma", -14, 400},
      {32, 1, 16, 1, 96, false, u"Courier New", -17, 700},
      {64, 0, 8, 1, 96, false, u"Courier New", -12, 400},
      {0, 0, 4, 1, 96, false, u"Tahoma", 13, 400},          // an unnamed size
      {0, 0, 8, 1, 96, true, u"Tahoma", -9, 400},           // eight tenths, toward zero
      {0, 0, 4, 1, 96, true, u"Tahoma", 10, 400},
      {0, 0, 8, 1, 192, false, u"Tahoma", -24, 400},
      {0, 0, 20, 0, 96, true, u"Tahoma", 20, 400},          // pixels, never shrunk
      {0, 0, 20, 3, 96, false, u"Tahoma", 0, 400},          // the platform's default
      {7, 0, 8, 1, 96, false, u"Tahoma", -12, 400},         // unknown faces are the system face
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.face << " " << c.size << " mode " << c.sizeMode);
    renderer.dpi = c.dpi;
    fontHost().pixelDoubling = c.doubled;
    LOGFONTW font = requested(c.face, c.style, c.size, c.sizeMode);
    EXPECT_EQ(faceOf(font), c.faceName);
    EXPECT_EQ(font.lfHeight, c.height);
    EXPECT_EQ(font.lfWeight, c.weight);
    // Every request asks for raster output precision, antialiasing and the default character set.
    EXPECT_EQ(font.lfOutPrecision, OUT_RASTER_PRECIS);
    EXPECT_EQ(font.lfQuality, ANTIALIASED_QUALITY);
    EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
  }
  // Style bits 2 and 4 combine into italic and underline.
  LOGFONTW styled = requested(0, 2 | 4, 8, 1);
  EXPECT_EQ(styled.lfItalic, 1);
  EXPECT_EQ(styled.lfUnderline, 1);
}

TEST_F(DFontSizesTest, FontsAreCachedByFaceNameStyleAndHeight) {
  DPtr<DFont> mono = DFont::getFont(32, 0, 8, 1);
  EXPECT_EQ(mono->getFace(), 32);
  DPtr<DFont> proportional = DFont::getFont(64, 0, 8, 1);
  // Faces 32 and 64 resolve to the same platform font, so the cache hands back one object, and
  // getFace reports the last face asked for.
  EXPECT_EQ(proportional.get(), mono.get());
  EXPECT_EQ(mono->getFace(), 64);
  EXPECT_EQ(DFont::getFont(7, 0, 8, 1).get(), DFont::getFont(0, 0, 8, 1).get());
  EXPECT_NE(DFont::getFont(0, 1, 8, 1).get(), DFont::getFont(0, 0, 8, 1).get());
  // Negative pixel heights make keys of their own.
  EXPECT_NE(DFont::getFont(0, 0, -5, 0).get(), DFont::getFont(0, 0, -6, 0).get());
  // Five creations: Courier New 8, Tahoma 8 shared by faces 7 and 0, bold Tahoma 8, and pixel
  // heights -5 and -6. The default font reuses Tahoma 8.
  EXPECT_EQ(renderer.created.size(), 5u);
  EXPECT_EQ(DFont::getDefaultFont().get(), DFont::getFont(0, 0, 8, 1).get());
  EXPECT_EQ(mono->getHeight(), 14);
  EXPECT_EQ(mono->getAscent(), 11);
}

TEST_F(DFontSizesTest, GlyphsAreRenderedOnceAtTheFontHeight) {
  DPtr<DFont> font = DFont::getFont(0, 1, 8, 1);
  // abca is 4 glyphs of 5 pixels, but the repeated a is rendered once, so there are 3 renders.
  EXPECT_EQ(font->stringWidth(u"abca"), 20);
  ASSERT_EQ(renderer.rendered.size(), 3u);
  EXPECT_EQ(renderer.rendered[0].lfHeight, 14);  // the cell height now
  // Glyphs are rendered with the default output precision and the font's bold weight.
  EXPECT_EQ(renderer.rendered[0].lfOutPrecision, OUT_DEFAULT_PRECIS);
  EXPECT_EQ(renderer.rendered[0].lfWeight, FW_BOLD);
  EXPECT_EQ(font->stringWidth(u""), 0);
  // A null string raises NullPointer rather than measuring 0.
  EXPECT_EQ(thrownBy([&] { font->stringWidth(nullptr); }).code, Code::NullPointer);
}

// With DejaVu Sans through the platform's own text output.
class DFontGlyphTest : public ::testing::Test {
 protected:
  GraphicsScope graphics;
  DebugCapture quiet;
};

TEST_F(DFontGlyphTest, ResolutionComesFromTheDevice) {
  DeviceProfile device;
  device.display.dotsPerInch = 192;
  DisplayDeviceScope scope(device);
  // Without releaseAll the cached default font would keep the height from the earlier resolution.
  DFont::releaseAll();
  const int32_t doubled = DFont::getDefaultFont()->getHeight();
  DisplayDeviceScope standard{DeviceProfile{}};
  DFont::releaseAll();
  // Twice the resolution must give more than 1.5 times the height, which leaves room for rounding.
  EXPECT_GT(doubled, DFont::getDefaultFont()->getHeight() * 3 / 2);
}

TEST_F(DFontGlyphTest, MasksAreTheCellOfEachCharacter) {
  DPtr<DFont> font = DFont::getDefaultFont();
  EXPECT_EQ(font->getHeight(), font->getAscent() + font->getDescent());
  EXPECT_GT(font->getHeight(), 10);
  for (char16_t unit : std::u16string(u"AW i")) {
    SCOPED_TRACE(static_cast<int>(unit));
    DPtr<DCharMask> mask = font->getCharMask(unit);
    EXPECT_EQ(mask->width(), font->charWidth(unit));
    EXPECT_EQ(mask->height(), font->getHeight());
    const uint8_t* begin = mask->pixels();
    const uint8_t* end = begin + mask->width() * mask->height();
    // The space has an advance but no covered pixel.
    if (unit == u' ') {
      EXPECT_GT(mask->width(), 0);
      EXPECT_TRUE(std::all_of(begin, end, [](uint8_t c) { return c == 0; }));
    } else {
      EXPECT_FALSE(std::all_of(begin, end, [](uint8_t c) { return c == 0; }));
    }
  }
  DPtr<DCharMask> a = font->getCharMask(u'A');
  EXPECT_NE(std::find(a->pixels(), a->pixels() + a->width() * a->height(), 255),
            a->pixels() + a->width() * a->height());

  EXPECT_LT(font->charWidth(u'i'), font->charWidth(u'W'));
  // Masks are cached per character: both calls return one object.
  EXPECT_EQ(font->getCharMask(u'A').get(), font->getCharMask(u'A').get());
}

TEST_F(DFontGlyphTest, FullCoverageIsTheColourItself) {
  DPtr<DImageRaz> target = DImageRaz::createImage(40, 30);
  DPtr<DGraphics> g = target->getGraphics();
  g->setColor(0);
  g->fillRect(0, 0, 40, 30);
  g->setColor(0x123456);
  g->drawString(u"A", 3, 2, 0);
  DPtr<DFont> font = g->getFont();
  DPtr<DCharMask> mask = font->getCharMask(u'A');
  int full = 0;
  // Only fully covered and uncovered pixels are checked; partly covered ones hold a blend of the
  // colour and the black background.
  for (int y = 0; y < mask->height(); ++y)
    for (int x = 0; x < mask->width(); ++x) {
      const uint8_t coverage = mask->row(y)[x];
      const uint32_t pixel = pixelAt(*target, 3 + x, 2 + y);
      if (coverage == 255) {
        ++full;
        // 0x11AA is 0x123456 kept to the top 5, 6 and 5 bits of its red, green and blue.
        EXPECT_EQ(pixel, 0x11AAu);
      } else if (coverage == 0) {
        EXPECT_EQ(pixel, 0u);
      }
    }
  EXPECT_GT(full, 0);
}

// A context of another class draws no text and does not advance.
class OtherGraphics : public DGraphicsRaz {
 public:
  using DGraphicsRaz::DGraphicsRaz;
  // Only the class name differs from DGraphicsRaz, yet the test expects it to draw no glyphs.
  DOBJECT_CLASS_NAME(OtherGraphics)
};

TEST_F(DFontGlyphTest, OnlyRasterContextsDrawGlyphs) {
  DPtr<DImageRaz> target = DImageRaz::createImage(20, 20);
  DPtr<DGraphics> other =
      new OtherGraphics(std::make_unique<RasterSurface>(target->surface().descriptor()));
  other->setColor(0);
  DPtr<DFont> font = DFont::getDefaultFont();
  EXPECT_EQ(font->drawChar(other, u'A', 0, 0), 0);
  other->drawString(u"AAA", 0, 0, 0);
  // All 400 pixels of the 20x20 image keep 0xFFFF.
  EXPECT_EQ(pixelsOf(*target), std::vector<uint32_t>(400, 0xFFFF));
  EXPECT_EQ(font->drawChar(target->getGraphics(), u'A', 0, 0), font->charWidth(u'A'));
}

TEST_F(DFontGlyphTest, EmptyClipDrawsNothingAndMeasuresNothing) {
  RecordingRenderer renderer;
  DFont::releaseAll();
  // Installed after releaseAll, so the default font is built through the recorder.
  fontHost().renderer = &renderer;
  DPtr<DImageRaz> target = DImageRaz::createImage(10, 10);
  DPtr<DGraphics> g = target->getGraphics();
  g->setClip(0, 0, 0, 5);
  g->drawString(u"abc", 0, 0, 0);
  g->drawString(nullptr, 0, 0, 0);
  // With a zero-width clip nothing is rendered, and the null string raises nothing, since an
  // escaping exception would fail the test.
  EXPECT_TRUE(renderer.rendered.empty());
  fontHost().renderer = nullptr;
  DFont::releaseAll();
}

}  // namespace
