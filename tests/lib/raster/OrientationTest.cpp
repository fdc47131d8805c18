// Every orientation, clipped on every side, against a reference written straight from the
// orientation table (where each source pixel lands), not from start corners and steps.
#include <gtest/gtest.h>

#include <functional>

#include "TestImage.h"
#include "raster/RasterBlit.h"
#include "raster/RasterLibrary.h"
#include "raster/RasterSurface.h"

namespace {

// Gives where pixel (sx, sy) of a w x h source lands, relative to the draw position. Orientations
// 2, 3, 6 and 7 swap the axes, so the output is h wide. Example, orientation 2 with the 5x3
// source: (0, 0) lands at (2, 0) and (4, 2) at (0, 4).
RasterPoint landing(int orientation, int sx, int sy, int w, int h) {
  switch (orientation) {
    case 0: return {sx, sy};
    case 1: return {w - 1 - sx, h - 1 - sy};
    case 2: return {h - 1 - sy, sx};
    case 3: return {sy, w - 1 - sx};
    case 4: return {w - 1 - sx, sy};
    case 5: return {sx, h - 1 - sy};
    case 6: return {h - 1 - sy, w - 1 - sx};
    default: return {sy, sx};
  }
}

struct FormatCase {
  const char* name;
  int source;
  int dest;
  // Turns a source pixel value into the value expected in the destination.
  std::function<uint32_t(uint32_t)> convert;
};

const FormatCase kFormatCases[] = {
    {"1-byte", RasterFormat::Alpha8, RasterFormat::Alpha8, [](uint32_t v) { return v; }},
    {"2-byte", RasterFormat::Rgb565, RasterFormat::Rgb565, [](uint32_t v) { return v; }},
    {"4-byte", RasterFormat::Argb8888, RasterFormat::Argb8888, [](uint32_t v) { return v; }},
    {"2 to 4 bytes", RasterFormat::Rgb565, RasterFormat::Argb8888,
     [](uint32_t p) {
       // Each RGB565 field moves to the top of its byte (red 31 becomes 248), the low bits stay
       // zero and the alpha is 0xFF.
       return 0xFF000000u | ((p >> 11) & 0x1F) << 19 | ((p >> 5) & 0x3F) << 10 | (p & 0x1F) << 3;
     }},
    {"4 to 2 bytes", RasterFormat::Argb8888, RasterFormat::Rgb565,
     [](uint32_t c) {
       // Keeps the top 5, 6 and 5 bits of red, green and blue and drops the alpha byte.
       return ((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x1F);
     }},
};

constexpr int kSourceWidth = 5;
constexpr int kSourceHeight = 3;
// Covers x 2..8 and y 3..8 of the 12x12 destination.
const RasterRect kClip{2, 3, 7, 6};

TEST(OrientationTest, ClippedDrawsMatchTheOrientationTable) {
  for (const FormatCase& f : kFormatCases) {
    TestImage source(f.source, kSourceWidth, kSourceHeight, 3);
    // Unique values with bits in every channel, so that a wrong pixel cannot look right.
    for (int y = 0; y < kSourceHeight; ++y) {
      for (int x = 0; x < kSourceWidth; ++x) {
        const uint32_t n = static_cast<uint32_t>(y * kSourceWidth + x + 1);
        source.set(x, y, n * 0x0A0B0C0Du ^ 0x5A5A5A5Au);
      }
    }
    const RasterSurface src = source.wrap();
    for (int orientation = 0; orientation < 8; ++orientation) {
      // The positions run from wholly left of and above the clip to wholly right of and below it,
      // for both the 5x3 and the 3x5 footprint, so every edge gets crossed.
      for (int y = -4; y <= 10; ++y) {
        for (int x = -5; x <= 10; ++x) {
          TestImage dest(f.dest, 12, 12, 6, 16);
          // Copied before the draw, so only the landing pixels inside the clip differ between the
          // two images.
          TestImage expected = dest;
          for (int sy = 0; sy < kSourceHeight; ++sy) {
            for (int sx = 0; sx < kSourceWidth; ++sx) {
              const RasterPoint d = landing(orientation, sx, sy, kSourceWidth, kSourceHeight);
              const RasterPoint at{x + d.x, y + d.y};
              if (at.x >= kClip.x && at.x < kClip.x + kClip.width && at.y >= kClip.y &&
                  at.y < kClip.y + kClip.height) {
                expected.set(at.x, at.y, f.convert(source.get(sx, sy)));
              }
            }
          }
          RasterSurface target = dest.wrap();
          target.setClip(kClip);
          target.blit(x, y, &src, nullptr, orientation);
          ASSERT_EQ(dest.memory(), expected.memory())
              << f.name << " orientation " << orientation << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(OrientationTest, TransformedCopiesFollowTheTable) {
  // The transformed copies are made between rasterInit and rasterShutdown.
  rasterInit();
  TestImage image(RasterFormat::Rgb565, kSourceWidth, kSourceHeight);
  image.fillUnique(100);
  const RasterSurface source = image.wrap();
  for (int orientation = 1; orientation < 8; ++orientation) {
    auto copy = source.transformed(orientation, nullptr);
    ASSERT_NE(copy, nullptr);
    const RasterDescriptor& d = copy->descriptor();
    // These are the orientations whose landing swaps x and y.
    const bool swapped = orientation == 2 || orientation == 3 || orientation == 6 || orientation == 7;
    EXPECT_EQ(d.width, swapped ? kSourceHeight : kSourceWidth);
    for (int sy = 0; sy < kSourceHeight; ++sy) {
      for (int sx = 0; sx < kSourceWidth; ++sx) {
        const RasterPoint at = landing(orientation, sx, sy, kSourceWidth, kSourceHeight);
        // Reads through the copy's own pitch, since its rows need not match the source's.
        const auto* row = static_cast<const uint8_t*>(d.pixels) + at.y * d.pitch;
        uint16_t value;
        std::memcpy(&value, row + at.x * 2, 2);
        EXPECT_EQ(value, image.get(sx, sy)) << orientation;
      }
    }
  }
  rasterShutdown();
}

TEST(OrientationTest, StepsOfTheBlockDescribeTheOrientation) {
  TestImage dest(RasterFormat::Rgb565, 8, 8, 4);
  TestImage source(RasterFormat::Rgb565, 2, 2);
  const int b = 2;
  const int p = dest.desc().pitch;
  // Each pair is the byte step in the destination for one source column and for one source row,
  // with b bytes per RGB565 pixel and p the pitch. Example, orientation 2: the next column moves
  // +p (down) and the next row -b (left), matching landing's (h - 1 - sy, sx).
  const int steps[8][2] = {{b, p}, {-b, -p}, {p, -b}, {-p, b}, {-b, p}, {b, -p}, {-p, -b}, {p, b}};
  for (int orientation = 0; orientation < 8; ++orientation) {
    RasterBlitParams params;
    params.dest = dest.desc();
    params.source = source.desc();
    params.orientation = orientation;
    // The steps are read back from params after the call, which is where rasterBlit leaves them.
    rasterBlit(params);
    EXPECT_EQ(params.columnStep, steps[orientation][0]) << orientation;
    EXPECT_EQ(params.rowStep, steps[orientation][1]) << orientation;
  }
}

}  // namespace
