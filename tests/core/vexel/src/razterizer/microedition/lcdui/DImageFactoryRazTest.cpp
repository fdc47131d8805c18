/*
 * Checks DImageFactory on the raster backend: transformed and palette copies, images built from
 * ARGB int arrays with their argument and bounds checks, decoding from byte ranges and streams,
 * and loading by name. When an archive is open, loading by name searches the archive before files
 * in the program folder. numbered() builds sources whose pixels each carry a distinct value, and
 * pixelAt and pixelsOf read back the stored pixels of the results.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "common/io/D7zipInputStream.h"
#include "common/io/DByteArrayInputStream.h"
#include "common/lang/DObjectArray.h"
#include "graphics_common/microedition/lcdui/DImageFactory.h"
#include "razterizer/microedition/lcdui/DImageRaz.h"
#include "razterizer/microedition/lcdui/DPaletteRaz.h"
#include "support/GraphicsScope.h"
#include "support/ImagePixels.h"
#include "support/Narrow.h"
#include "support/TempProgramFolder.h"
#include "support/Thrown.h"
#include "support/ZipBuilder.h"
#include "ImageFixtures.h"

namespace {

using tqm::io::D7zipInputStream;
using tqm::io::DByteArrayInputStream;
using tqm::io::DInputStream;
using tqm::lang::DbyteArray;
using tqm::lang::DintArray;
using tqm::lang::DObjectArray;
using tqm::lang::DPtr;
using tqm::lang::DString;
using tqm::microedition::lcdui::DImage;
using tqm::microedition::lcdui::DImageFactory;
using tqm::microedition::lcdui::DImageRaz;
using tqm::microedition::lcdui::DPaletteRaz;
namespace Code = tqm::lang::DExceptionCode;

class DImageFactoryRazTest : public ::testing::Test {
 protected:
  static DImageFactory& factory() { return DImageFactory::instance(); }

  // A width x height RGB565 image whose pixel (x, y) is x + 32 y.
  static DPtr<DImage> numbered(int width, int height) {
    DPtr<DintArray> rgb = new DintArray(width * height);
    for (int i = 0; i < width * height; ++i) {
      const int value = i % width + 32 * (i / width);
      // Puts value's bits where RGB565 conversion keeps them: bits 11-15 at the top of red, 5-10
      // at the top of green, 0-4 at the top of blue. For example, (1, 1) is 33, stored as green
      // 0x04 and blue 0x08, which convert back to 32 + 1 = 33.
      rgb->data[i] = (value >> 11 & 31) << 19 | (value >> 5 & 63) << 10 | (value & 31) << 3;
    }
    return factory().createRGBImage(rgb, width, height, false);
  }

  // Narrows the image's name to std::string for comparison.
  static std::string name(const DPtr<DImage>& image) { return narrow(image->getName()->view()); }

  GraphicsScope graphics;
  DebugCapture quiet;
};

TEST_F(DImageFactoryRazTest, TransformedCopies) {
  struct Case {
    int transform;
    int width, height;
    int fromX, fromY;  // source pixel that lands at the copy's (0, 0)
  };
  // For example, transform 5 turns 10 by 20 into 20 by 10, and the copy's (0, 0) holds source (0,
  // 19), whose value is 32 * 19 = 608.
  const Case cases[] = {
      {0, 10, 20, 0, 0},  {2, 10, 20, 9, 0},   // mirrored left to right
      {3, 10, 20, 9, 19},                      // 180 degrees
      {5, 20, 10, 0, 19},                      // 90 degrees clockwise
      {6, 20, 10, 9, 0},                       // 270 degrees clockwise
  };
  DPtr<DImage> source = numbered(10, 20);
  raz(source).setTransparent(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.transform);
    DPtr<DImage> copy = factory().createImage(source, c.transform);
    EXPECT_EQ(copy->getWidth(), c.width);
    EXPECT_EQ(copy->getHeight(), c.height);
    EXPECT_EQ(pixelAt(raz(copy), 0, 0), static_cast<uint32_t>(c.fromX + 32 * c.fromY));
    // A copy keeps the source's transparent flag but gets no name.
    EXPECT_TRUE(raz(copy).isTransparent());
    EXPECT_EQ(copy->getName().get(), nullptr);
  }
  // Transforms 1, 4, 7, 8 and -1 are refused, while 0, 2, 3, 5 and 6 above are accepted.
  for (int transform : {1, 4, 7, 8, -1})
    EXPECT_EQ(thrownBy([&] { factory().createImage(source, transform); }).code,
              Code::IllegalArgument)
        << transform;
  EXPECT_EQ(thrownBy([&] { factory().createImage(DPtr<DImage>(), 0); }).code, Code::NullPointer);
}

TEST_F(DImageFactoryRazTest, CopiesOfPaletteImagesTakeThePalette) {
  DPtr<DImage> indexed = DImageRaz::createImage(3, 2, RasterFormat::Index8);
  DPtr<DPaletteRaz> colors = new DPaletteRaz(2);
  colors->setColor(1, 0xABCDEF);
  indexed->setPalette(colors);
  // A transform-3 copy of the indexed image carries a palette with the same size and colours.
  DPtr<DImage> copy = factory().createImage(indexed, 3);
  ASSERT_TRUE(copy->hasPalette());
  EXPECT_EQ(copy->getPalette()->getSize(), 2);
  EXPECT_EQ(copy->getPalette()->getColor(1), 0xABCDEF);
}

TEST_F(DImageFactoryRazTest, RgbImages) {
  DPtr<DintArray> rgb = new DintArray(4, 0, 0x80FF0000, 0x80FF0000, 0x0000FF00, 0x12345678);
  DPtr<DImage> opaque = factory().createRGBImage(rgb, 2, 2, false);
  // Opaque creation drops alpha. For 0x12345678, red 0x34 >> 3 = 6, green 0x56 >> 2 = 21 and blue
  // 0x78 >> 3 = 15, which gives 0x3000 + 0x2A0 + 0xF = 0x32AF.
  EXPECT_EQ(pixelsOf(raz(opaque)), (std::vector<uint32_t>{0xF800, 0xF800, 0x07E0, 0x32AF}));
  EXPECT_FALSE(raz(opaque).isTransparent());
  // With the flag true, the image is stored as ARGB8888 and keeps 0x80FF0000 as given.
  DPtr<DImage> alpha = factory().createRGBImage(rgb, 2, 2, true);
  EXPECT_EQ(pixelAt(raz(alpha), 0, 0), 0x80FF0000u);
  EXPECT_EQ(raz(alpha).surface().descriptor().format, RasterFormat::Argb8888);
  // Rows 12 bytes apart: the second row starts at element 3.
  DPtr<DImage> pitched = factory().createRGBImage(rgb, 1, 2, 12, false);
  EXPECT_EQ(pixelAt(raz(pitched), 0, 1), 0x32AFu);

  struct Case {
    int length, width, height, pitch;
    int32_t code;
  };
  // Pitch is in bytes, so 8 means two ints per row. Width 0 and height -1 are argument errors. The
  // rest ask for ranges the array cannot hold: 3 elements for 2 by 2, a 12-byte pitch whose second
  // row reaches element 4 of 0..3, or a negative or huge pitch. The 4-byte pitch ends at element
  // 2, so its code 0 marks the case that must succeed.
  const Case cases[] = {
      {4, 0, 2, 8, Code::IllegalArgument},
      {4, 2, -1, 8, Code::IllegalArgument},
      {3, 2, 2, 8, Code::ArrayIndexOutOfBounds},
      {16, 65536, 65536, 8, Code::ArrayIndexOutOfBounds},  // the product wraps to 0 in 32 bits
      {4, 2, 2, 12, Code::ArrayIndexOutOfBounds},           // the pitch runs past the end
      {4, 2, 2, -8, Code::ArrayIndexOutOfBounds},
      {4, 2, 2, INT_MAX, Code::ArrayIndexOutOfBounds},
      {4, 2, 2, 4, 0},  // overlapping rows stay inside
  };
  for (const Case& c : cases) {
    DPtr<DintArray> array = new DintArray(c.length);
    EXPECT_EQ(thrownBy([&] { factory().createRGBImage(array, c.width, c.height, c.pitch, false); })
                  .code,
              c.code)
        << c.width << "x" << c.height << " pitch " << c.pitch;
  }
  EXPECT_EQ(thrownBy([&] { factory().createRGBImage(nullptr, 1, 1, false); }).code,
            Code::NullPointer);
}

TEST_F(DImageFactoryRazTest, ByteArrayBounds) {
  DPtr<DbyteArray> data = bytesOf("junk" + fixtureBytes("rgb.png"));
  // The PNG starts after the 4 junk bytes, and decoding exactly that range gives its width 13.
  EXPECT_EQ(factory().createImage(data, 4, data->length - 4)->getWidth(), 13);
  struct Case {
    int offset, length;
  };
  // The refused ranges are offset -1, an empty range starting at the end, and a length one byte
  // longer than what follows offset 4.
  for (Case c : {Case{-1, 4}, Case{data->length, 0}, Case{4, data->length - 3}})
    EXPECT_EQ(thrownBy([&] { factory().createImage(data, c.offset, c.length); }).code,
              Code::ArrayIndexOutOfBounds)
        << c.offset << " " << c.length;
  EXPECT_EQ(thrownBy([&] { factory().createImage(DPtr<DbyteArray>(), 0, 0); }).code,
            Code::NullPointer);
}

TEST_F(DImageFactoryRazTest, StreamsNameTheirImages) {
  DPtr<DImage> image = factory().createImage(
      DPtr<DInputStream>(new DByteArrayInputStream(fixtureArray("rgb.png"))), 5, false);
  EXPECT_EQ(image->getWidth(), 7);  // turned on its side
  // An image read from a stream gets the name prefix with an empty path.
  EXPECT_EQ(name(image), "(DImageRaz) ");

  EXPECT_EQ(thrownBy([&] { factory().createImage(DPtr<DInputStream>(), 0, false); }).code,
            Code::NullPointer);
  DPtr<DObjectArray> frames = factory().createImages(
      DPtr<DInputStream>(new DByteArrayInputStream(fixtureArray("animated.gif"))), 3);
  ASSERT_EQ(frames->length, 2);
  EXPECT_EQ(name(static_cast<DImage*>(frames->data[1].get())), "(DImageRaz) ");
  EXPECT_EQ(thrownBy([&] {
              // This short GIF input fails with IO.
              factory().createImages(new DByteArrayInputStream(bytesOf("GIF89a\1\0\1\0")), 0);
            }).code,
            Code::IO);
}

TEST_F(DImageFactoryRazTest, TheArchiveWinsOverAPlainFile) {
  TempProgramFolder folder;
  // Both plain files hold rgb.png. The archive holds a different a.png, plus an animated GIF that
  // exists only inside it.
  folder.writeFile("pics/a.png", fixtureBytes("rgb.png"));
  folder.writeFile("pics/b.png", fixtureBytes("rgb.png"));
  folder.writeFile("game.dat", ZipBuilder()
                                   .add({.name = "pics/a.png", .data = fixtureBytes("palette4.png")})
                                   .add({.name = "pics/anim.gif", .data = fixtureBytes("animated.gif")})
                                   .build());
  D7zipInputStream::openArchive(u"game.dat", u"");
  // With the archive open, a.png resolves to the archive's palette4 content rather than the plain
  // file.
  DPtr<DImage> fromArchive = DImage::createImage(DPtr<DString>(u"pics/a.png"), 0, false);
  EXPECT_EQ(pixelsOf(raz(fromArchive)), expectedPixels("palette4.rgb565", 2));
  // b.png is absent from the archive, so the plain file is read.
  DPtr<DImage> fromFile = DImage::createImage(DPtr<DString>(u"pics/b.png"), 0, false);
  EXPECT_EQ(pixelsOf(raz(fromFile)), expectedPixels("rgb.rgb565", 2));
  EXPECT_EQ(factory().createImages(DPtr<DString>(u"pics/anim.gif"), 0)->length, 2);
  // A name found in neither place fails with IO.
  EXPECT_EQ(thrownBy([] { DImage::createImage(DPtr<DString>(u"pics/c.png"), 0, false); }).code,
            Code::IO);
  // openArchive is a static call, so the test closes the archive before it ends.
  D7zipInputStream::closeArchive();
}

TEST_F(DImageFactoryRazTest, NamesFallBackToPlainFiles) {
  TempProgramFolder folder;
  folder.writeFile("pics/rgb.png", fixtureBytes("rgb.png"));
  folder.writeFile("pics/anim.gif", fixtureBytes("animated.gif"));
  folder.writeFile("pics/empty.png", "");
  DPtr<DImage> image = DImage::createImage(DPtr<DString>(u"pics/rgb.png"), 0, false);
  EXPECT_EQ(pixelsOf(raz(image)), expectedPixels("rgb.rgb565", 2));
  // The name is the prefix plus the path, with its forward slash turned into a backslash.
  EXPECT_EQ(name(image), "(DImageRaz) pics\\rgb.png");
  EXPECT_EQ(factory().createImages(DPtr<DString>(u"pics/anim.gif"), 0)->length, 2);

  EXPECT_EQ(thrownBy([] { DImage::createImage(DPtr<DString>(u"pics/none.png"), 0, false); }).code,
            Code::IO);
  // An empty file fails with IO, as a missing one does.
  EXPECT_EQ(thrownBy([] { DImage::createImage(DPtr<DString>(u"pics/empty.png"), 0, false); }).code,
            Code::IO);
  EXPECT_EQ(thrownBy([] { DImage::createImage(DPtr<DString>(), 0, false); }).code,
            Code::NullPointer);
}

}  // namespace
