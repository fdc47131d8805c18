// An ARGB8888 sprite drawn through its runs comes out exactly as the per-pixel blend draws it,
// wherever the clip cuts it, at every alpha and key, and runs that do not fit the draw are
// left unused.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "TestImage.h"
#include "raster/RasterAlphaRuns.h"
#include "raster/RasterBlit.h"
#include "raster/RasterSurface.h"

namespace {

constexpr int kWidth = 40;
constexpr uint32_t kPartialKey = 0x80123456;
constexpr uint32_t kOpaqueKey = 0xFF00FF00;

// Rows of every kind the drawing treats apart: nothing drawn at all; short blend runs between
// long transparent and opaque runs, which a draw widens; alpha of every value; a short
// transparent run before a blend run, which is blended with it; a one-pixel blend between
// opaque runs; pixels equal to the keys.
TestImage makeSprite() {
  std::mt19937 rng(11);
  const auto color = [&] { return static_cast<uint32_t>(rng()) & 0xFFFFFF; };
  const auto withAlpha = [&](uint32_t alpha) { return alpha << 24 | color(); };
  const auto partial = [&] { return withAlpha(1 + static_cast<uint32_t>(rng()) % 254); };
  TestImage sprite(RasterFormat::Argb8888, kWidth, 7, 12, 16);
  const auto row = [&](int y, std::initializer_list<std::pair<int, char>> runs) {
    int x = 0;
    for (const auto& [length, kind] : runs) {
      for (int end = x + length; x < end; ++x) {
        sprite.set(x, y, kind == 's' ? withAlpha(0) : kind == 'o' ? withAlpha(255) : partial());
      }
    }
  };
  row(0, {{kWidth, 's'}});
  row(1, {{10, 's'}, {3, 'b'}, {12, 'o'}, {2, 'b'}, {13, 's'}});
  for (int x = 0; x < kWidth; ++x) sprite.set(x, 2, withAlpha(static_cast<uint32_t>(rng()) % 256));
  sprite.set(0, 2, withAlpha(0));
  sprite.set(1, 2, withAlpha(255));
  row(3, {{6, 's'}, {14, 'o'}, {3, 's'}, {17, 'b'}});
  row(4, {{9, 's'}, {9, 'o'}, {1, 'b'}, {9, 'o'}, {12, 's'}});
  row(5, {{kWidth, 'b'}});
  for (int x = 0; x < kWidth; x += 3) sprite.set(x, 5, kPartialKey);
  row(6, {{12, 'o'}, {16, 's'}, {12, 'o'}});
  for (int x = 0; x < kWidth; x += 4) sprite.set(x, 6, kOpaqueKey);
  return sprite;
}

TestImage makeScreen() {
  std::mt19937 rng(5);
  TestImage screen(RasterFormat::Rgb565, 64, 16, 6, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 64; ++x) screen.set(x, y, static_cast<uint16_t>(rng()));
  }
  return screen;
}

struct Sprite {
  Sprite()
      : pixels(makeSprite()),
        converted(RasterFormat::Rgb565, kWidth, 7, 4),
        surface(pixels.desc()),
        rgb565(converted.desc()) {
    rgb565.blit(0, 0, &surface, nullptr, RasterOrientation::Normal);
    runs = RasterAlphaRuns::make(surface, rgb565);
  }
  TestImage pixels;
  TestImage converted;
  RasterSurface surface;
  RasterSurface rgb565;
  std::unique_ptr<RasterAlphaRuns> runs;
};

struct DrawCase {
  const char* name;
  int x;
  int y;
  RasterRect clip;  // of the 64x16 screen
  int alpha;
  uint32_t key;
  int orientation;
};

// The screen after a draw with the runs, and after the same draw without them.
std::pair<std::vector<uint8_t>, std::vector<uint8_t>> drawBothWays(const Sprite& sprite,
                                                                   const DrawCase& c,
                                                                   const RasterAlphaRuns* runs) {
  TestImage withRuns = makeScreen();
  TestImage perPixel = makeScreen();
  for (auto* screen : {&withRuns, &perPixel}) {
    RasterSurface target = screen->wrap();
    target.setClip(c.clip);
    target.blitConstantAlpha(c.x, c.y, &sprite.surface, c.alpha, nullptr, c.key, c.orientation,
                             screen == &withRuns ? runs : nullptr);
  }
  return {withRuns.memory(), perPixel.memory()};
}

TEST(AlphaRunsTest, SpritesDrawnByTheirRunsEqualThePerPixelBlend) {
  const Sprite sprite;
  ASSERT_NE(sprite.runs, nullptr);
  const RasterRect all{0, 0, 64, 16};
  const DrawCase cases[] = {
      {"whole", 3, 2, all, 255, kRasterNoKey, RasterOrientation::Normal},
      {"cut on the left", -7, 4, all, 255, kRasterNoKey, RasterOrientation::Normal},
      {"cut on the right", 35, 1, all, 255, kRasterNoKey, RasterOrientation::Normal},
      {"cut at the top", 5, -3, all, 255, kRasterNoKey, RasterOrientation::Normal},
      {"cut at the bottom", 9, 12, all, 255, kRasterNoKey, RasterOrientation::Normal},
      {"clip inside runs", 2, 2, {13, 3, 24, 4}, 255, kRasterNoKey, RasterOrientation::Normal},
      {"narrow clip", 2, 2, {15, 0, 10, 16}, 255, kRasterNoKey, RasterOrientation::Normal},
      {"clip ending in an opaque run", 2, 2, {0, 0, 22, 16}, 255, kRasterNoKey,
       RasterOrientation::Normal},
      {"clip of a few pixels", 2, 2, {14, 0, 5, 16}, 255, kRasterNoKey, RasterOrientation::Normal},
      {"alpha 128", 3, 2, all, 128, kRasterNoKey, RasterOrientation::Normal},
      {"alpha 1", 3, 2, all, 1, kRasterNoKey, RasterOrientation::Normal},
      {"alpha 254 cut", -5, 3, {0, 0, 30, 16}, 254, kRasterNoKey, RasterOrientation::Normal},
      {"alpha 0", 3, 2, all, 0, kRasterNoKey, RasterOrientation::Normal},
      {"alpha above 255", 3, 2, all, 300, kRasterNoKey, RasterOrientation::Normal},
      {"transparent key", 3, 2, all, 255, 0xFF00FF, RasterOrientation::Normal},
      {"key of partial alpha", 3, 2, all, 255, kPartialKey, RasterOrientation::Normal},
      {"key of partial alpha at 128", 3, 2, all, 128, kPartialKey, RasterOrientation::Normal},
      {"opaque key", 3, 2, all, 255, kOpaqueKey, RasterOrientation::Normal},
      {"mirrored", 3, 2, all, 255, kRasterNoKey, RasterOrientation::MirrorX},
      {"turned", 3, 2, all, 255, kRasterNoKey, RasterOrientation::Rotate90},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [withRuns, perPixel] = drawBothWays(sprite, c, sprite.runs.get());
    EXPECT_EQ(withRuns, perPixel);
  }
}

// Runs made from other pixels, for a draw with another coverage or into the source's own
// memory are not used; runs are not made over a conversion of another size or from a source
// that is not ARGB8888.
TEST(AlphaRunsTest, RunsOfOtherPixelsAreLeftUnused) {
  const Sprite sprite;
  Sprite other;
  other.pixels.fill(0xFF00FF00);
  const DrawCase draw{"whole", 3, 2, {0, 0, 64, 16}, 255, kRasterNoKey, RasterOrientation::Normal};
  other.runs = RasterAlphaRuns::make(other.surface, other.rgb565);
  const auto [withOthers, perPixel] = drawBothWays(sprite, draw, other.runs.get());
  EXPECT_EQ(withOthers, perPixel);

  // A coverage of its own: the runs, made from the sprite's alpha, do not describe it.
  TestImage coverage(RasterFormat::Alpha8, kWidth, 7);
  coverage.fill(0x80);
  std::vector<uint8_t> screens[2];
  for (int i = 0; i < 2; ++i) {
    TestImage screen = makeScreen();
    RasterBlitParams params;
    params.mode = RasterBlitMode::AlphaSurface;
    params.dest = screen.desc();
    params.source = sprite.pixels.desc();
    params.alphaSource = coverage.desc();
    params.runs = i == 0 ? sprite.runs.get() : nullptr;
    rasterBlit(params);
    screens[i] = screen.memory();
  }
  EXPECT_EQ(screens[0], screens[1]);

  // Drawn into its own memory, the sprite is read as it was before the draw, runs or not.
  for (const int alpha : {255, 128}) {
    Sprite intoItself[2];
    for (int i = 0; i < 2; ++i) {
      RasterDescriptor ownMemory = intoItself[i].pixels.desc();
      ownMemory.format = RasterFormat::Rgb565;
      ownMemory.width *= 2;
      RasterSurface target(ownMemory);
      target.blitConstantAlpha(3, 1, &intoItself[i].surface, alpha, nullptr, kRasterNoKey,
                               RasterOrientation::Normal,
                               i == 0 ? intoItself[i].runs.get() : nullptr);
    }
    EXPECT_EQ(intoItself[0].pixels.memory(), intoItself[1].pixels.memory()) << alpha;
  }

  const TestImage smaller(RasterFormat::Rgb565, kWidth - 1, 7);
  EXPECT_EQ(RasterAlphaRuns::make(sprite.surface, smaller.wrap()), nullptr);
  EXPECT_EQ(RasterAlphaRuns::make(sprite.rgb565, sprite.rgb565), nullptr);
}

}  // namespace
