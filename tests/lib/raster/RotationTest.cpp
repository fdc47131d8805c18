/*
 * Tests rotated keyed draws: blitKeyed with a nonzero angle, on three pixel formats. The results
 * are compared with placed, which copies the source into the same kind of destination pixel by
 * pixel, skipping key pixels and anything outside kClip. drawn sets kClip before drawing, so both
 * paths clip alike. Other tests check that small or negative angles keep the orientation path, and
 * that unsupported format pairs and non-finite angles leave the destination untouched.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <numbers>

#include "TestImage.h"
#include "raster/RasterBlit.h"
#include "raster/RasterSurface.h"

namespace rotation_test {

constexpr int kWidth = 16;
constexpr int kHeight = 10;
constexpr uint32_t kKey = 0xFF00FF;

struct FormatCase {
  int format;
  uint32_t keyPixel;  // the key in the format; skipped by rotation as by keyed draws
};

// Rotation reads and writes pixels of the surface's own size.
const FormatCase kFormats[] = {
    {RasterFormat::Alpha8, 0},
    {RasterFormat::Rgb565, 0xF81F},
    {RasterFormat::Argb8888, kKey},
};

TestImage sourceImage(const FormatCase& f) {
  // Each row gets 2 bytes of padding. fillUnique(1) gives every pixel a distinct value from 1 to
  // 160, which fits even Alpha8 and never equals its key of 0. Every third column then gets one
  // key pixel.
  TestImage image(f.format, kWidth, kHeight, 2);
  image.fillUnique(1);
  for (int i = 0; i < kWidth; i += 3) image.set(i, i % kHeight, f.keyPixel);
  return image;
}

// The clip lies inside the 40 x 40 destination with a margin, so any write outside it shows in the
// memory.
const RasterRect kClip{2, 1, 35, 36};

TestImage blankDest(const FormatCase& f) {
  // Each row has 4 bytes of padding and each side 16 guard bytes. Only the pixels get 0x77, so
  // padding and guards keep the constructor's 0xA5.
  TestImage dest(f.format, 40, 40, 4, 16);
  dest.fill(0x77);
  return dest;
}

// Draws into a fresh destination and returns it.
TestImage drawn(const FormatCase& f, const std::function<void(RasterSurface&)>& draw) {
  TestImage dest = blankDest(f);
  RasterSurface surface = dest.wrap();
  surface.setClip(kClip);
  draw(surface);
  return dest;
}

// The source placed pixel by pixel: unrotated, or a quarter turn counter-clockwise.
TestImage placed(const FormatCase& f, const TestImage& image, int x, int y, bool quarterTurn) {
  TestImage dest = blankDest(f);
  for (int sy = 0; sy < kHeight; ++sy) {
    for (int sx = 0; sx < kWidth; ++sx) {
      // A counter-clockwise quarter turn sends source (sx, sy) to (x + sy, y + 15 - sx), so the
      // top-right source pixel lands at (x, y).
      const int dx = x + (quarterTurn ? sy : sx);
      const int dy = y + (quarterTurn ? kWidth - 1 - sx : sy);
      const uint32_t value = image.get(sx, sy);
      if (value == f.keyPixel || dx < kClip.x || dx >= kClip.x + kClip.width || dy < kClip.y ||
          dy >= kClip.y + kClip.height) {
        continue;
      }
      dest.set(dx, dy, value);
    }
  }
  return dest;
}

TEST(RotationTest, TinyAngleEqualsTheKeyedDraw) {
  for (const FormatCase& f : kFormats) {
    const TestImage image = sourceImage(f);
    const RasterSurface source = image.wrap();
    // Just above the threshold: a real rotation, with cos = 1023/1024 and sin = 0.
    const TestImage rotated = drawn(f, [&](RasterSurface& s) {
      // blitKeyed places the source's centre: (5 + 8, 7 + 5) puts the unrotated top-left corner at
      // (5, 7).
      s.blitKeyed(5 + kWidth / 2, 7 + kHeight / 2, &source, kKey, nullptr, 0, 0.0002f);
    });
    EXPECT_EQ(rotated.memory(), placed(f, image, 5, 7, false).memory()) << f.format;
  }
  // The same near-zero rotation, now partly off the left edge, must match the plain keyed draw at
  // angle 0.
  const FormatCase& rgb = kFormats[1];
  const TestImage image = sourceImage(rgb);
  const RasterSurface source = image.wrap();
  EXPECT_EQ(drawn(rgb, [&](RasterSurface& s) {
              s.blitKeyed(-4 + kWidth / 2, 30 + kHeight / 2, &source, kKey, nullptr, 0, 0.0002f);
            }).memory(),
            drawn(rgb, [&](RasterSurface& s) {
              s.blitKeyed(-4, 30, &source, kKey, nullptr, 0, 0.0f);
            }).memory());
}

TEST(RotationTest, QuarterTurnEqualsTheCounterClockwiseOrientation) {
  for (const FormatCase& f : kFormats) {
    const TestImage image = sourceImage(f);
    const RasterSurface source = image.wrap();
    const float quarter = std::numbers::pi_v<float> / 2;
    // Partly outside the clip on the left.
    const TestImage rotated = drawn(f, [&](RasterSurface& s) {
      // After the turn the footprint is kHeight wide and kWidth tall, so the centre (-3 + 5, 4 +
      // 8) puts the corner at (-3, 4).
      s.blitKeyed(-3 + kHeight / 2, 4 + kWidth / 2, &source, kKey, nullptr, 0, quarter);
    });
    EXPECT_EQ(rotated.memory(), placed(f, image, -3, 4, true).memory()) << f.format;
  }
}

TEST(RotationTest, SmallOrNegativeAnglesKeepTheOrientation) {
  const FormatCase& f = kFormats[1];
  const TestImage image = sourceImage(f);
  const RasterSurface source = image.wrap();
  const TestImage oriented = drawn(f, [&](RasterSurface& s) {
    s.blitKeyed(3, 3, &source, kKey, nullptr, RasterOrientation::MirrorX, 0.0f);
  });
  // A tiny positive angle and a negative angle both keep the MirrorX result of angle 0.
  for (float angle : {0.0001f, -1.0f}) {
    const TestImage kept = drawn(f, [&](RasterSurface& s) {
      s.blitKeyed(3, 3, &source, kKey, nullptr, RasterOrientation::MirrorX, angle);
    });
    EXPECT_EQ(kept.memory(), oriented.memory()) << angle;
  }
}

TEST(RotationTest, UnsupportedFormatsDrawNothing) {
  struct Case {
    int source;
    int dest;
  };
  // A rotation with Bgr24 on both sides, or with a source format different from the destination's,
  // must write nothing.
  for (const Case c : {Case{RasterFormat::Bgr24, RasterFormat::Bgr24},
                       Case{RasterFormat::Rgb565, RasterFormat::Argb8888}}) {
    TestImage image(c.source, 4, 4);
    image.fillUnique(1);
    // The destination is not filled: its untouched 0xA5 bytes are the reference.
    TestImage dest(c.dest, 8, 8, 0, 8);
    const TestImage untouched = dest;
    const RasterSurface source = image.wrap();
    RasterSurface target = dest.wrap();
    target.blitKeyed(4, 4, &source, kKey, nullptr, 0, 0.5f);
    EXPECT_EQ(dest.memory(), untouched.memory()) << c.source;
  }
}

TEST(RotationTest, NonFiniteAnglesDrawNothing) {
  TestImage image(RasterFormat::Rgb565, 4, 4);
  TestImage dest(RasterFormat::Rgb565, 8, 8);
  const TestImage untouched = dest;
  // Goes through rasterBlit directly with the Free orientation, so an infinite and then a NaN
  // angle reach the rotation step.
  RasterBlitParams params;
  params.mode = RasterBlitMode::Keyed;
  params.dest = dest.desc();
  params.source = image.desc();
  params.orientation = RasterOrientation::Free;
  params.x = 4;
  params.y = 4;
  params.angle = std::numeric_limits<float>::infinity();
  rasterBlit(params);
  params.angle = std::numeric_limits<float>::quiet_NaN();
  rasterBlit(params);
  EXPECT_EQ(dest.memory(), untouched.memory());
}

}  // namespace rotation_test
