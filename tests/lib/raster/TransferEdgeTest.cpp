// Transfers whose source shares memory with the destination or whose alpha source is smaller
// than the source.
#include <gtest/gtest.h>

#include "TestImage.h"
#include "raster/RasterBlit.h"
#include "raster/RasterSurface.h"

namespace {

// A surface drawn into itself reads every pixel as it was before the draw, as if the source had
// been copied first.
TEST(TransferEdgeTest, DrawingASurfaceIntoItselfReadsTheOldPixels) {
  struct Case {
    int mode;
    int x;
    int y;
    int orientation;
  };
  const Case cases[] = {
      {RasterBlitMode::Copy, 2, 1, 0},   {RasterBlitMode::Copy, -2, -1, 0},
      {RasterBlitMode::Copy, 0, 3, 0},   {RasterBlitMode::Copy, 1, 0, 1},
      {RasterBlitMode::Copy, 0, 0, 7},   {RasterBlitMode::Keyed, 3, 2, 0},
      {RasterBlitMode::Keyed, -1, 0, 4}, {RasterBlitMode::ConstantAlpha, 1, 1, 0},
  };
  for (const Case& c : cases) {
    TestImage image(RasterFormat::Rgb565, 8, 8, 2);
    image.fillUnique(0x100);
    image.set(3, 3, 0xF81F);
    // Expected: the same draw from a separate copy of the pixels.
    TestImage expected = image;
    const TestImage copy = image;
    RasterBlitParams params;
    params.mode = c.mode;
    params.x = c.x;
    params.y = c.y;
    params.orientation = c.orientation;
    params.key = 0xFF00FF;
    params.alpha = 255;
    params.dest = expected.desc();
    params.source = copy.desc();
    rasterBlit(params);

    params.dest = image.desc();
    params.source = image.desc();
    rasterBlit(params);
    EXPECT_EQ(image.memory(), expected.memory())
        << "mode " << c.mode << " at " << c.x << "," << c.y << " orientation " << c.orientation;
  }
}

TEST(TransferEdgeTest, RotatingASurfaceIntoItselfReadsTheOldPixels) {
  TestImage image(RasterFormat::Rgb565, 8, 8);
  image.fillUnique(0x100);
  TestImage expected = image;
  const TestImage copy = image;
  RasterSurface target = expected.wrap();
  const RasterSurface original = copy.wrap();
  target.blitKeyed(4, 4, &original, 0xFF00FF, nullptr, 0, 1.0f);
  RasterSurface self = image.wrap();
  self.blitKeyed(4, 4, &self, 0xFF00FF, nullptr, 0, 1.0f);
  EXPECT_EQ(image.memory(), expected.memory());
}

// Mode 1 reads the alpha source at the source's offset: it must cover offset plus visible size.
TEST(TransferEdgeTest, AlphaSourceMustCoverTheVisiblePartAtItsOffset) {
  TestImage colour(RasterFormat::Argb8888, 8, 4);
  colour.fill(0xFFFFFFFF);
  struct Case {
    int alphaWidth;
    int alphaHeight;
    int x;
    int y;
    bool draws;
  };
  const Case cases[] = {
      {8, 4, -4, 0, true},   // clipped on the left: offset 4, visible 4
      {4, 4, -4, 0, false},  // covers the visible size but not the offset
      {8, 2, 0, -2, false},
      {8, 4, 0, -2, true},
      {4, 4, 0, 0, false},   // narrower than the visible part
      {4, 4, 2, 0, true},    // only 4 columns visible at offset 0
  };
  for (const Case& c : cases) {
    TestImage alpha(RasterFormat::Alpha8, c.alphaWidth, c.alphaHeight, 0, 32);
    alpha.fill(255);
    TestImage dest(RasterFormat::Rgb565, 6, 4);
    dest.fill(0);
    const RasterSurface source = colour.wrap();
    const RasterSurface alphaSource = alpha.wrap();
    RasterSurface target = dest.wrap();
    target.blitAlphaSurface(c.x, c.y, &source, &alphaSource, kRasterNoKey, 0);
    const int x = std::max(c.x, 0);
    const int y = std::max(c.y, 0);
    EXPECT_EQ(dest.get(x, y), c.draws ? 0xFFFFu : 0u) << c.alphaWidth << "x" << c.alphaHeight;
  }
}

TEST(TransferEdgeTest, AlphaDrawWithoutAnAlphaSourceIsACopy) {
  TestImage source(RasterFormat::Rgb565, 2, 1);
  source.fillUnique(0x1234);
  TestImage dest(RasterFormat::Rgb565, 2, 1);
  RasterBlitParams params;
  params.mode = RasterBlitMode::AlphaSurface;
  params.dest = dest.desc();
  params.source = source.desc();
  rasterBlit(params);
  EXPECT_EQ(dest.get(1, 0), 0x1235u);
}

}  // namespace
