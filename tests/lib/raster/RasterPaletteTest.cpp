/*
 * Tests the pixel-format helpers and RasterPalette. It covers converting 0xAARRGGBB colours to
 * pixels, the format table's answers for known and unknown ids, and palette indices outside the
 * table. It also covers the converted block that getColors builds for one format and that setColor
 * invalidates, and what assign carries over to the target palette, including a stale block.
 */
#include "raster/RasterPalette.h"

#include <gtest/gtest.h>

#include "raster/RasterPixelFormat.h"

namespace {

TEST(RasterPixelFormatTest, ColourToPixel) {
  struct Case {
    int format;
    uint32_t argb;
    uint32_t pixel;
  };
  // Rgb565 keeps the top 5, 6 and 5 bits of each channel: 0x808080 gives 0x8000 | 0x0400 | 0x0010
  // = 0x8410, and 0x070307 is below one step in every channel, giving 0. Index8 and Rgba8888 give
  // 0.
  const Case cases[] = {
      {RasterFormat::Rgb565, 0xFFFFFFFF, 0xFFFF}, {RasterFormat::Rgb565, 0xFF00FF, 0xF81F},
      {RasterFormat::Rgb565, 0x00808080, 0x8410}, {RasterFormat::Rgb565, 0x80070307, 0x0000},
      {RasterFormat::Argb8888, 0x12345678, 0x12345678},
      {RasterFormat::Index8, 0xFFFFFFFF, 0},      {RasterFormat::Rgba8888, 0xFFFFFFFF, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rasterColorToPixel(c.format, c.argb), c.pixel) << c.format << " " << std::hex << c.argb;
  }
}

TEST(RasterPixelFormatTest, TableRowsAndUnknownIds) {
  EXPECT_EQ(rasterFormatInfo(RasterFormat::Argb8888).alphaShift, 24);
  EXPECT_EQ(rasterFormatInfo(RasterFormat::Rgba8888).alphaShift, 0);
  EXPECT_EQ(rasterFormatInfo(RasterFormat::Alpha8).hasAlpha, 1);
  EXPECT_EQ(rasterBytesPerPixel(RasterFormat::Bgr24), 3);
  EXPECT_EQ(rasterBytesPerPixel(RasterFormat::Yuv420), 0);
  EXPECT_EQ(rasterBytesPerPixel(RasterFormat::Rgb555), 2);
  // An id outside the table gets a row with id 0 and zero bytes per pixel.
  for (int id : {-1, 10, 1000}) {
    EXPECT_EQ(rasterFormatInfo(id).id, 0);
    EXPECT_EQ(rasterBytesPerPixel(id), 0);
  }
}

TEST(RasterPaletteTest, IndicesOutsideTheTableReadZeroAndWriteNothing) {
  RasterPalette palette(4);
  palette.setColor(3, 0xFFFFFF);
  // An index equal to the count, or a negative one, is ignored.
  palette.setColor(4, 0x123456);
  palette.setColor(-1, 0x123456);
  EXPECT_EQ(palette.getColor(3), 0xFFFFFFu);
  for (int index : {-1, 4, 255}) {
    EXPECT_EQ(palette.getColor(index), 0u);
    EXPECT_EQ(palette.getPixel(index, RasterFormat::Rgb565), 0u);
  }
  RasterPalette empty;
  EXPECT_EQ(empty.getColor(0), 0u);
  EXPECT_EQ(empty.getColors(RasterFormat::Rgb565), nullptr);
}

TEST(RasterPaletteTest, ConvertedBlockFollowsColourChanges) {
  RasterPalette palette(2);
  palette.setColor(0, 0xFF0000);
  palette.setColor(1, 0x00FF00);
  // Builds a table of the colours as 16-bit RGB565 pixels and records that format as current.
  auto* converted = static_cast<const uint16_t*>(palette.getColors(RasterFormat::Rgb565));
  ASSERT_NE(converted, nullptr);
  EXPECT_EQ(converted[0], 0xF800);
  EXPECT_EQ(converted[1], 0x07E0);
  EXPECT_EQ(palette.convertedFormat(), RasterFormat::Rgb565);

  palette.setColor(1, 0x0000FF);
  // setColor clears the recorded format, so getPixel converts the stored colour itself and the
  // next getColors rebuilds the block.
  EXPECT_EQ(palette.convertedFormat(), 0);
  EXPECT_EQ(palette.getPixel(1, RasterFormat::Rgb565), 0x001Fu);  // stale block not used
  converted = static_cast<const uint16_t*>(palette.getColors(RasterFormat::Rgb565));
  EXPECT_EQ(converted[1], 0x001F);
  // Argb8888 returns the colour as stored, while Alpha8 gives 0.
  EXPECT_EQ(palette.getPixel(1, RasterFormat::Argb8888), 0x0000FFu);
  EXPECT_EQ(palette.getPixel(1, RasterFormat::Alpha8), 0u);
  EXPECT_EQ(static_cast<const uint32_t*>(palette.getColors(RasterFormat::Argb8888))[0], 0xFF0000u);
}

TEST(RasterPaletteTest, AssignCopiesDeeply) {
  RasterPalette source(3);
  source.setColor(2, 0xFFFFFF);
  source.getColors(RasterFormat::Rgb565);
  RasterPalette copy(7);
  // The target's own 7 entries are replaced by the source's count, colours and converted block
  // with its format.
  copy.assign(source);
  EXPECT_EQ(copy.count(), 3);
  EXPECT_EQ(copy.convertedFormat(), RasterFormat::Rgb565);
  EXPECT_EQ(copy.getPixel(2, RasterFormat::Rgb565), 0xFFFFu);
  // Changing the source afterwards leaves the copy alone, and assigning a palette to itself keeps
  // its colours.
  source.setColor(2, 0);
  EXPECT_EQ(copy.getColor(2), 0xFFFFFFu);
  copy.assign(copy);
  EXPECT_EQ(copy.getColor(2), 0xFFFFFFu);

  RasterPalette stale(3);
  stale.getColors(RasterFormat::Rgb565);
  stale.assign(source);  // source's block is stale: the copy's must not claim to be current
  EXPECT_EQ(stale.convertedFormat(), 0);
  // The source's colour 2 was set to 0 before this assign, so the copy reads 0 through a fresh
  // conversion.
  EXPECT_EQ(stale.getPixel(2, RasterFormat::Rgb565), 0u);

  // free leaves an empty palette, whose reads return 0.
  copy.free();
  EXPECT_EQ(copy.count(), 0);
  EXPECT_EQ(copy.getColor(0), 0u);
}

}  // namespace
