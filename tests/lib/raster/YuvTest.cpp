#include <gtest/gtest.h>

#include <vector>

#include "TestImage.h"
#include "raster/RasterSurface.h"

namespace {

// A 4 x 2 picture: chroma 2 x 1.
struct YuvPicture {
  // Filled, not brace-listed: GCC 12 reports a brace list's copy as uninitialized at -O3.
  std::vector<uint8_t> y = std::vector<uint8_t>(8, 0);
  std::vector<uint8_t> u = std::vector<uint8_t>(2, 128);
  std::vector<uint8_t> v = std::vector<uint8_t>(2, 128);
  RasterYuvPlanes planes{y.data(), u.data(), v.data(), 4, 2};
  RasterDescriptor desc() { return {RasterFormat::Yuv420, 4, 2, 0, &planes, nullptr, 1}; }
};

uint32_t convertOne(uint8_t y, uint8_t u, uint8_t v) {
  YuvPicture picture;
  picture.y[0] = y;
  picture.u[0] = u;
  picture.v[0] = v;
  const RasterSurface source(picture.desc());
  TestImage dest(RasterFormat::Rgb565, 1, 1);
  RasterSurface target = dest.wrap();
  target.blit(0, 0, &source, nullptr, 0);
  return dest.get(0, 0);
}

TEST(YuvTest, ConversionTables) {
  struct Case {
    uint8_t y, u, v;
    uint32_t rgb565;
  };
  const Case cases[] = {
      {128, 128, 128, 0x8410},  // grey: the tables are 0 at 128
      {255, 128, 0, 0x27FF},    // R = 255 - 222, G = 255 + 89 clamped
      {0, 128, 255, 0xD800},    // R = 220
      {100, 0, 128, 0x6460},    // G = 100 + 43, B = 100 - 222 clamped
      {0, 192, 128, 0x000D},    // B = 111, G = -22 clamped
  };
  for (const Case& c : cases) {
    EXPECT_EQ(convertOne(c.y, c.u, c.v), c.rgb565) << int(c.y) << " " << int(c.u) << " " << int(c.v);
  }
}

// Chroma moves on after every second pixel counted from the first one drawn.
TEST(YuvTest, ChromaStepsFromTheFirstDrawnPixel) {
  YuvPicture picture;
  picture.y = {128, 128, 128, 128, 128, 128, 128, 128};
  picture.u = {128, 128};
  picture.v = {128, 255};
  const RasterSurface source(picture.desc());
  TestImage dest(RasterFormat::Rgb565, 4, 2);
  dest.fill(0);
  RasterSurface target = dest.wrap();
  target.blit(-1, 0, &source, nullptr, 0);  // source column 1 lands at 0
  const uint32_t grey = 0x8410;
  EXPECT_EQ(dest.get(0, 0), grey);  // column 1: chroma 0
  EXPECT_EQ(dest.get(1, 0), grey);  // column 2: still chroma 0
  EXPECT_NE(dest.get(2, 0), grey);  // column 3: chroma 1
  EXPECT_EQ(dest.get(3, 0), 0u);
}

TEST(YuvTest, OnlyIntoRgb565AndWithinTheClip) {
  for (int format : {RasterFormat::Argb8888, RasterFormat::Alpha8, RasterFormat::Rgb565Swapped}) {
    YuvPicture picture;
    const RasterSurface source(picture.desc());
    TestImage dest(format, 4, 2, 0, 8);
    const TestImage untouched = dest;
    RasterSurface target = dest.wrap();
    target.blit(0, 0, &source, nullptr, 0);
    EXPECT_EQ(dest.memory(), untouched.memory()) << format;
  }
  // Other orientations step through the visible area like every other loop.
  for (int orientation = 0; orientation < 8; ++orientation) {
    YuvPicture picture;
    const RasterSurface source(picture.desc());
    TestImage dest(RasterFormat::Rgb565, 6, 6, 2, 8);
    RasterSurface target = dest.wrap();
    target.setClip({1, 1, 3, 3});
    target.blit(2, 2, &source, nullptr, orientation);
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 6; ++x) {
        const bool inside = x >= 2 && x < 4 && y >= 2 && y < 4;
        EXPECT_EQ(dest.get(x, y), inside ? 0u : 0xA5A5u) << orientation << " " << x << "," << y;
      }
    }
  }
}

}  // namespace
