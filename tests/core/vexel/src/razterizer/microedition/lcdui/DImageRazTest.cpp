/*
 * Checks the raster-backed image and palette classes through the public image front and directly:
 * new images, bad sizes, the missing-factory case, key-colour clearing, getRGB bounds and palette
 * copying. Each fixture test holds a GraphicsScope and a DebugCapture for its whole run; the two
 * palette tests use plain TEST and create neither. Pixels are compared as raw words read by
 * pixelsOf, so expected values are in the image's own format: 16-bit words for the default format
 * and 32-bit words for Argb8888.
 */
#include <gtest/gtest.h>

#include <climits>

#include "common/lang/DString.h"
#include "graphics_common/microedition/lcdui/DGraphics.h"
#include "graphics_common/microedition/lcdui/DImageFactory.h"
#include "razterizer/microedition/lcdui/DImageRaz.h"
#include "razterizer/microedition/lcdui/DPaletteRaz.h"
#include "support/GraphicsScope.h"
#include "support/ImagePixels.h"
#include "support/Thrown.h"

namespace {

using tqm::lang::DintArray;
using tqm::lang::DPtr;
using tqm::lang::DString;
using tqm::microedition::lcdui::DGraphics;
using tqm::microedition::lcdui::DImage;
using tqm::microedition::lcdui::DImageFactory;
using tqm::microedition::lcdui::DImageRaz;
using tqm::microedition::lcdui::DPaletteRaz;
namespace Code = tqm::lang::DExceptionCode;

class DImageRazTest : public ::testing::Test {
 protected:
  GraphicsScope graphics;
  DebugCapture quiet;
};

TEST_F(DImageRazTest, NewImageIsWhiteAndNamedBySize) {
  DPtr<DImage> image = DImage::createImage(4, 3);
  EXPECT_STREQ(image->getClassName(), "DImageRaz");
  EXPECT_EQ(image->getWidth(), 4);
  EXPECT_EQ(image->getHeight(), 3);
  EXPECT_TRUE(image->isMutable());
  // The default format stores 16-bit words, so white is 0xFFFF for each of the 12 = 4 x 3 pixels.
  EXPECT_EQ(pixelsOf(raz(image)), std::vector<uint32_t>(12, 0xFFFF));
  EXPECT_TRUE(image->getName()->equals(u"(DImageRaz) Size: 4x3"));
  EXPECT_EQ(image->getFrameDelay(), 0);
  EXPECT_FALSE(image->hasPalette());

  // The same white in Argb8888 is fully opaque, 0xFFFFFFFF.
  DPtr<DImageRaz> argb = DImageRaz::createImage(2, 2, RasterFormat::Argb8888);
  EXPECT_EQ(pixelsOf(*argb), std::vector<uint32_t>(4, 0xFFFFFFFF));
}

TEST_F(DImageRazTest, SizesWithoutPixelsThrowAndEmptyOnesWork) {
  DPtr<DImage> empty = DImage::createImage(0, 5);
  EXPECT_EQ(empty->getWidth(), 0);
  DPtr<DGraphics> g = empty->getGraphics();
  g->fillRect(0, 0, 10, 10);  // nothing to draw into, and no harm

  // Negative sides and sizes too large to allocate, such as 10^10 pixels for 100000 x 100000, all
  // surface as NullPointer, while a zero side, above, gives a usable empty image.
  for (auto [width, height] : {std::pair{-1, 4}, {4, -1}, {INT_MAX, INT_MAX}, {100000, 100000}})
    EXPECT_EQ(thrownBy([&] { DImage::createImage(width, height); }).code, Code::NullPointer)
        << width << "x" << height;
}

TEST_F(DImageRazTest, FrontsNeedAFactory) {
  // With no factory installed, the plain-size front dereferences the missing instance, while the
  // file-name front reports NullPointer instead.
  DImageFactory::setInstance(nullptr);
  EXPECT_EQ(thrownBy([] { DImage::createImage(1, 1); }), expectNullDereference());
  EXPECT_EQ(thrownBy([] { DImage::createImage(DPtr<DString>(u"a.png"), 0, false); }).code,
            Code::NullPointer);
}

TEST_F(DImageRazTest, ClearToKeyColorFlagsTheImage) {
  DPtr<DImageRaz> image = DImageRaz::createImage(3, 2);
  image->clearToKeyColor();
  EXPECT_TRUE(image->isTransparent());
  // clearToKeyColor writes the 16-bit word 0xF81F to every pixel and sets the transparent flag
  // along with it.
  EXPECT_EQ(pixelsOf(*image), std::vector<uint32_t>(6, 0xF81F));
}

TEST_F(DImageRazTest, GetRGBReadsTheRegionAndChecksIt) {
  DPtr<DImageRaz> image = DImageRaz::createImage(4, 3);
  DPtr<DGraphics> g = image->getGraphics();
  g->setColor(0x102030);
  g->fillRect(1, 1, 1, 1);
  g->setColor(0xFF00FF);
  g->fillRect(2, 1, 1, 1);  // the key colour leaves its element alone

  DPtr<DintArray> rgb = new DintArray(6);
  rgb->data[1] = 77;
  // The arguments are offset 0, scan 3, origin (1,1) and a 3 x 2 region, so element 0 is pixel
  // (1,1), element 1 is (2,1) and element 2 is (3,1); row y=2 fills elements 3 to 5.
  image->getRGB(rgb, 0, 3, 1, 1, 3, 2);  // x + width equal to the width is allowed
  // 0x102030 survives the trip through 16 bits exactly and comes back with alpha 0xFF.
  EXPECT_EQ(static_cast<uint32_t>(rgb->data[0]), 0xFF102030u);
  EXPECT_EQ(rgb->data[1], 77);
  // White widens by shifting alone, without filling the low bits: 0x1F<<3 = 0xF8 and 0x3F<<2 =
  // 0xFC, giving 0xFFF8FCF8.
  EXPECT_EQ(static_cast<uint32_t>(rgb->data[2]), 0xFFF8FCF8u);

  struct Case {
    int offset, scan, x, y, width, height, length;
    int32_t code;
  };
  // The elements needed are offset + scan x (height - 1) + width; with scan 2 that is 2 + 3 = 5,
  // within 6, so overlapping rows pass, while a negative scan or one whose product wraps is still
  // refused. An empty region needs nothing and succeeds on an empty array.
  const Case cases[] = {
      {0, 3, 2, 1, 3, 2, 6, Code::IllegalArgument},  // one column past the right edge
      {0, 3, 0, 2, 3, 2, 6, Code::IllegalArgument},  // one row past the bottom
      {0, 3, -1, 0, 1, 1, 6, Code::IllegalArgument},
      {0, 3, 0, 0, 3, 2, 5, Code::ArrayIndexOutOfBounds},  // scan x (h - 1) + w = 6 elements
      {0, 2, 0, 0, 3, 2, 6, 0},                   // rows may overlap
      {0, -3, 0, 0, 3, 2, 100, Code::ArrayIndexOutOfBounds},
      {0, INT_MAX, 0, 0, 1, 2, 100, Code::ArrayIndexOutOfBounds},  // 32-bit products wrap
      {0, 3, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    DPtr<DintArray> array = new DintArray(c.length);
    EXPECT_EQ(thrownBy([&] { image->getRGB(array, c.offset, c.scan, c.x, c.y, c.width, c.height); })
                  .code,
              c.code)
        << c.scan << " " << c.x << "," << c.y << " " << c.width << "x" << c.height;
  }
}

TEST_F(DImageRazTest, PalettesCopyInAndOut) {
  DPtr<DImageRaz> plain = DImageRaz::createImage(2, 2);
  // An image without an indexed format refuses a palette by returning false and keeps none; null
  // is refused the same way.
  EXPECT_FALSE(plain->setPalette(new DPaletteRaz(4)));
  EXPECT_EQ(plain->getPalette().get(), nullptr);
  EXPECT_FALSE(plain->setPalette(nullptr));

  DPtr<DImageRaz> indexed = DImageRaz::createImage(2, 2, RasterFormat::Index8);
  EXPECT_TRUE(indexed->hasPalette());
  DPtr<DPaletteRaz> colors = new DPaletteRaz(DPtr<DintArray>(new DintArray(2, 0, 0x112233, 0xFF)));
  EXPECT_TRUE(indexed->setPalette(colors));
  // Because of that copy, getColor(0) below still reads 0x112233 after the caller's palette is
  // changed.
  colors->setColor(0, 0);  // the image holds a copy
  DPtr<DPaletteRaz> back = indexed->getPalette();
  EXPECT_EQ(back->getSize(), 2);
  EXPECT_EQ(back->getColor(0), 0x112233);
  // On an indexed image a null palette is dereferenced instead of being refused.
  EXPECT_EQ(thrownBy([&] { indexed->setPalette(nullptr); }), expectNullDereference());
}

TEST(DPaletteRaz, IndicesOutsideTheTableAreIgnored) {
  DPtr<DPaletteRaz> palette = new DPaletteRaz(3);
  // The array holds 1 to 5; a three-entry palette takes 1, 2 and 3, so entry 2 reads 3.
  palette->setColors(new DintArray(5, 0, 1, 2, 3, 4, 5));  // only as many as it holds
  EXPECT_EQ(palette->getColor(2), 3);
  // Writes at 3 and -1 fall outside 0..2 and change nothing, and reads there return 0.
  palette->setColor(3, 9);
  palette->setColor(-1, 9);
  EXPECT_EQ(palette->getColor(3), 0);
  EXPECT_EQ(palette->getColor(-1), 0);
  DPtr<DintArray> colors = palette->getColors();
  ASSERT_EQ(colors->length, 3);
  EXPECT_EQ(colors->data[0], 1);
  // A default palette has 256 entries, and a null colour array throws NullPointer.
  EXPECT_EQ(DPtr<DPaletteRaz>(new DPaletteRaz())->getSize(), 256);
  EXPECT_EQ(thrownBy([] { DPaletteRaz palette(DPtr<DintArray>(nullptr)); }).code,
            Code::NullPointer);
}

TEST(DPaletteRaz, SetColorsRefreshesTheRgb565Copy) {
  DPtr<DPaletteRaz> palette = new DPaletteRaz(1);
  palette->setColor(0, 0);
  // buildConverted keeps a second copy of the colours in Rgb565; setColors must rewrite that copy
  // too, so white reads 0xFFFF and the converted format stays set.
  palette->raster().buildConverted(RasterFormat::Rgb565);
  palette->setColors(new DintArray(1, 0, 0xFFFFFF));
  EXPECT_EQ(palette->raster().getPixel(0, RasterFormat::Rgb565), 0xFFFFu);
  EXPECT_EQ(palette->raster().convertedFormat(), RasterFormat::Rgb565);
}

}  // namespace
