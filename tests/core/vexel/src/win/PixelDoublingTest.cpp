/*
 * Checks doublePixels, which copies a source surface into a destination at twice the size, each
 * source pixel filling a two-by-two block. The fixture starts and shuts down the raster library
 * around each test and builds patterned 565 sources. Destinations are pre-filled with kGuard, so
 * expectDoubled catches any pixel written outside the copied area.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "raster/RasterLibrary.h"
#include "raster/RasterPixelFormat.h"
#include "raster/RasterSurface.h"
#include "win/PixelDoubling.h"

namespace {

constexpr uint16_t kGuard = 0xBEEF;

uint16_t& pixelAt(RasterSurface& surface, int x, int y) {
  const RasterDescriptor& desc = surface.descriptor();
  // Rows are stepped by the descriptor's pitch in bytes, not by the width.
  return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(desc.pixels) + y * desc.pitch)[x];
}

// A distinct value per pixel.
uint16_t pattern(int x, int y) { return static_cast<uint16_t>(x * 131 + y * 7 + 1); }

class PixelDoublingTest : public testing::Test {
 protected:
  PixelDoublingTest() { rasterInit(); }
  ~PixelDoublingTest() override { rasterShutdown(); }

  static std::unique_ptr<RasterSurface> source(int width, int height) {
    auto surface = std::make_unique<RasterSurface>(RasterFormat::Rgb565, width, height, nullptr);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) pixelAt(*surface, x, y) = pattern(x, y);
    return surface;
  }
  static void fill(RasterSurface& surface, uint16_t value) {
    for (int y = 0; y < surface.descriptor().height; ++y)
      for (int x = 0; x < surface.descriptor().width; ++x) pixelAt(surface, x, y) = value;
  }
};

// Every destination pixel is the doubled source inside the copied area and the guard outside.
void expectDoubled(RasterSurface& src, RasterSurface& dst, int columns, int rows,
                   uint16_t (*convert)(uint16_t)) {
  int wrong = 0;
  for (int y = 0; y < dst.descriptor().height; ++y)
    for (int x = 0; x < dst.descriptor().width; ++x) {
      // The copied area is 2 * columns by 2 * rows, and each pixel inside maps back to source (x /
      // 2, y / 2).
      const bool inside = x < 2 * columns && y < 2 * rows;
      const uint16_t expected = inside ? convert(pixelAt(src, x / 2, y / 2)) : kGuard;
      // Only the first four mismatches are reported, but every one is counted.
      if (pixelAt(dst, x, y) != expected && ++wrong < 5)
        ADD_FAILURE() << "pixel " << x << "," << y << ": " << pixelAt(dst, x, y) << " not "
                      << expected;
    }
  EXPECT_EQ(wrong, 0);
}

uint16_t same(uint16_t pixel) { return pixel; }

TEST_F(PixelDoublingTest, EachPixelFillsATwoByTwoBlock) {
  auto src = source(120, 160);
  // The destination is 4 columns and 6 rows larger than twice the source, so a guard border must
  // survive.
  RasterSurface dst(RasterFormat::Rgb565, 244, 326, nullptr);
  fill(dst, kGuard);
  tqm::host::doublePixels(*src, dst);
  expectDoubled(*src, dst, 120, 160, same);
  // Source (7, 9) lands at (14, 19), the lower-left pixel of its block.
  EXPECT_EQ(pixelAt(dst, 2 * 7, 2 * 9 + 1), pattern(7, 9));
  EXPECT_EQ(pixelAt(dst, 2 * 119 + 1, 2 * 159 + 1), pattern(119, 159));
}

TEST_F(PixelDoublingTest, CopiesOnlyWhatFitsTheDestination) {
  struct Case {
    int srcWidth, srcHeight, dstWidth, dstHeight;
    int columns, rows;
  };
  // The columns copied are the smaller of the source width and half the destination width. 244 / 2
  // = 122 keeps all 121, 200 / 2 and 201 / 2 both give 100, and 1 / 2 = 0 copies nothing.
  const Case cases[] = {
      {121, 160, 244, 322, 121, 160},  // an odd last column
      {120, 160, 200, 300, 100, 150},  // destination smaller than twice the canvas
      {120, 160, 201, 301, 100, 150},  // odd destination sides leave the last line alone
      {7, 3, 8, 8, 4, 3},
      {1, 1, 2, 2, 1, 1},
      {5, 5, 1, 1, 0, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.srcWidth << "x" << test.srcHeight << " into "
                                    << test.dstWidth << "x" << test.dstHeight);
    auto src = source(test.srcWidth, test.srcHeight);
    RasterSurface dst(RasterFormat::Rgb565, test.dstWidth, test.dstHeight, nullptr);
    fill(dst, kGuard);
    tqm::host::doublePixels(*src, dst);
    expectDoubled(*src, dst, test.columns, test.rows, same);
  }
}

TEST_F(PixelDoublingTest, FiveFiveFiveDestinationsGetConvertedPixels) {
  auto src = source(9, 4);
  pixelAt(*src, 0, 0) = 0xF800;  // red
  pixelAt(*src, 1, 0) = 0x07E0;  // green
  pixelAt(*src, 2, 0) = 0x001F;  // blue
  pixelAt(*src, 3, 0) = 0xFFFF;
  RasterSurface dst(RasterFormat::Rgb555, 20, 10, nullptr);
  fill(dst, kGuard);
  tqm::host::doublePixels(*src, dst);
  auto toRgb555 = [](uint16_t v) {
    // Keeps the five blue bits and shifts red and green down one, dropping green's lowest bit:
    // 0xF800 becomes 0x7C00 and 0x07E0 becomes 0x03E0.
    return static_cast<uint16_t>(((v >> 1) & 0x7FE0) | (v & 0x1F));
  };
  expectDoubled(*src, dst, 9, 4, toRgb555);
  // Each sampled point lies in the block of one of the four set pixels: (0, 1) from (0, 0), (3, 0)
  // from (1, 0), (5, 1) from (2, 0) and (6, 0) from (3, 0).
  EXPECT_EQ(pixelAt(dst, 0, 1), 0x7C00);
  EXPECT_EQ(pixelAt(dst, 3, 0), 0x03E0);
  EXPECT_EQ(pixelAt(dst, 5, 1), 0x001F);
  EXPECT_EQ(pixelAt(dst, 6, 0), 0x7FFF);
}

}  // namespace
