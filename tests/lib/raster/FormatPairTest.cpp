// Copies and keyed draws between pixel formats.
#include <gtest/gtest.h>

#include <optional>

#include "TestImage.h"
#include "raster/RasterBlit.h"
#include "raster/RasterPalette.h"
#include "raster/RasterSurface.h"

namespace {

// The value a fresh 4-byte TestImage pixel reads back.
// KeyedDrawOfAPaletteComparesTheLookedUpColour expects it, and 0xA5A5 for RGB565, where a draw
// skipped a pixel.
constexpr uint32_t kUntouched = 0xA5A5A5A5;
// An expected value of kUnsupported means the pair must draw nothing at all.
constexpr std::nullopt_t kUnsupported = std::nullopt;

struct PairCase {
  int source;
  int dest;
  uint32_t value;
  std::optional<uint32_t> expected;
};

// Draws the one pixel with a plain copy or a keyed draw at (0, 0), orientation 0 and angle 0. When
// a value is expected, the pixel is checked and then restored. In every case the whole destination
// memory must equal the copy taken first, so an unsupported pair fails if it writes any byte.
void checkPair(int mode, const PairCase& c, RasterPalette* palette, uint32_t key) {
  TestImage source(c.source, 1, 1);
  source.set(0, 0, c.value);
  TestImage dest(c.dest, 1, 1, 1, 4);
  const TestImage untouched = dest;
  RasterSurface target = dest.wrap();
  const RasterSurface src = source.wrap();
  if (mode == RasterBlitMode::Copy) {
    target.blit(0, 0, &src, palette, 0);
  } else {
    target.blitKeyed(0, 0, &src, key, palette, 0, 0.0f);
  }
  if (c.expected) {
    EXPECT_EQ(dest.get(0, 0), *c.expected) << c.source << " -> " << c.dest;
    dest.set(0, 0, untouched.get(0, 0));
  }
  EXPECT_EQ(dest.memory(), untouched.memory()) << c.source << " -> " << c.dest;
}

// One shared three-colour palette in which only index 2 is set. Each call sets it again to the
// same colour, so the returned palette is the same for every caller.
RasterPalette& testPalette() {
  static RasterPalette palette(3);
  palette.setColor(2, 0x80FF8040);
  return palette;
}

// 0xFC08 is red 31, green 32, blue 8.
const PairCase kCopyCases[] = {
    {RasterFormat::Argb8888, RasterFormat::Rgb565, 0x80FF8040, 0xFC08},
    {RasterFormat::Rgb565, RasterFormat::Argb8888, 0xFC08, 0xFFF88040},
    {RasterFormat::Rgb565, RasterFormat::Bgr24, 0xFC08, 0xF88040},
    {RasterFormat::Rgb565, RasterFormat::Rgba8888, 0xFC08, 0xF88040FF},
    {RasterFormat::Rgb565, RasterFormat::Rgb565Swapped, 0xFC08, 0x08FC},
    {RasterFormat::Rgb565, RasterFormat::Rgb555, 0xFC08, 0x7E08},
    {RasterFormat::Rgb565, RasterFormat::Rgb555, 0x07E0, 0x03E0},
    {RasterFormat::Index8, RasterFormat::Rgb565, 2, 0xFC08},
    {RasterFormat::Index8, RasterFormat::Argb8888, 2, 0x80FF8040},
    {RasterFormat::Index8, RasterFormat::Argb8888, 200, 0},  // past the palette's 3 colours
    {RasterFormat::Alpha8, RasterFormat::Alpha8, 0x7F, 0x7F},
    {RasterFormat::Bgr24, RasterFormat::Bgr24, 0x123456, 0x123456},
    {RasterFormat::Rgba8888, RasterFormat::Rgba8888, 0x12345678, 0x12345678},
    {RasterFormat::Argb8888, RasterFormat::Bgr24, 0x12345678, kUnsupported},
    {RasterFormat::Bgr24, RasterFormat::Rgb565, 0x123456, kUnsupported},
    {RasterFormat::Alpha8, RasterFormat::Rgb565, 0x12, kUnsupported},
    {RasterFormat::Rgba8888, RasterFormat::Rgb565, 0x12345678, kUnsupported},
    {RasterFormat::Rgb565Swapped, RasterFormat::Rgb565, 0x1234, kUnsupported},
    {RasterFormat::Index8, RasterFormat::Alpha8, 2, kUnsupported},
};

// Worked example: 0x80FF8040 to RGB565 keeps the top bits 0xFF >> 3 = 31, 0x80 >> 2 = 32 and 0x40
// >> 3 = 8, and drops the alpha. Back to ARGB8888, the fields shift up to 248, 128 and 64 with
// alpha 0xFF. RGB555 halves green, 32 to 16, so 0xFC08 becomes 31 << 10 | 16 << 5 | 8 = 0x7E08.
TEST(FormatPairTest, PlainCopies) {
  for (const PairCase& c : kCopyCases) {
    checkPair(RasterBlitMode::Copy, c, &testPalette(), kRasterNoKey);
  }
}

// The key is never hit here (0x000001 converts to 0 in RGB565 and is not a value used below),
// so the keyed draw shows which pairs it converts.
const PairCase kKeyedCases[] = {
    {RasterFormat::Argb8888, RasterFormat::Rgb565, 0x80FF8040, 0xFC08},
    {RasterFormat::Rgb565, RasterFormat::Argb8888, 0xFC08, 0xFFF88040},
    {RasterFormat::Index8, RasterFormat::Rgb565, 2, 0xFC08},
    {RasterFormat::Index8, RasterFormat::Argb8888, 2, 0x80FF8040},
    {RasterFormat::Rgb565, RasterFormat::Rgb565, 0x1234, 0x1234},
    {RasterFormat::Rgb565Swapped, RasterFormat::Rgb565Swapped, 0x1234, 0x1234},
    {RasterFormat::Argb8888, RasterFormat::Argb8888, 0x12345678, 0x12345678},
    {RasterFormat::Rgb565, RasterFormat::Bgr24, 0xFC08, kUnsupported},
    {RasterFormat::Rgb565, RasterFormat::Rgba8888, 0xFC08, kUnsupported},
    {RasterFormat::Alpha8, RasterFormat::Alpha8, 0x12, kUnsupported},
    {RasterFormat::Index8, RasterFormat::Index8, 2, kUnsupported},
};

// The keyed draw converts fewer pairs than the plain copy. RGB565 to 24-bit or RGBA draws nothing,
// and so do Alpha8 and Index8 onto themselves.
TEST(FormatPairTest, KeyedDraws) {
  for (const PairCase& c : kKeyedCases) {
    checkPair(RasterBlitMode::Keyed, c, &testPalette(), 0x000001);
  }
}

TEST(FormatPairTest, KeyedDrawSkipsExactlyTheKey) {
  // Every RGB565 value once.
  TestImage source(RasterFormat::Rgb565, 256, 256);
  // Each of the 65536 RGB565 values appears once, so exactly one source pixel equals the key.
  source.fillUnique(0);
  TestImage dest(RasterFormat::Rgb565, 256, 256, 2);
  dest.fill(0x0841);
  RasterSurface target = dest.wrap();
  const RasterSurface src = source.wrap();
  // The key 0xFF00FF becomes 0xF81F in RGB565 (31, 0, 31 after the shifts). Only that pixel keeps
  // the fill 0x0841; every other pixel is copied.
  target.blitKeyed(0, 0, &src, 0xFF00FF, nullptr, 0, 0.0f);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const uint32_t value = source.get(x, y);
      // ASSERT stops at the first mismatch instead of reporting up to 65536 failures.
      ASSERT_EQ(dest.get(x, y), value == 0xF81F ? 0x0841 : value) << x << "," << y;
    }
  }
}

TEST(FormatPairTest, KeyedDrawOfAPaletteComparesTheLookedUpColour) {
  RasterPalette palette(4);
  palette.setColor(0, 0xFF00FF);
  palette.setColor(1, 0xFF00FE);  // the same RGB565 value as the key
  palette.setColor(2, 0x00FF00);
  TestImage source(RasterFormat::Index8, 4, 1);
  source.fillUnique(0);
  TestImage to565(RasterFormat::Rgb565, 4, 1);
  TestImage toArgb(RasterFormat::Argb8888, 4, 1);
  const RasterSurface src = source.wrap();
  RasterSurface a = to565.wrap();
  RasterSurface b = toArgb.wrap();
  // Colour 1, 0xFF00FE, becomes the same RGB565 value as the key (0xFE >> 3 = 31). The RGB565
  // destination therefore skips indices 0 and 1, while the ARGB8888 destination compares the full
  // colour, skips only index 0 and writes index 1. Index 3 was never set and lands as 0.
  a.blitKeyed(0, 0, &src, 0xFF00FF, &palette, 0, 0.0f);
  b.blitKeyed(0, 0, &src, 0xFF00FF, &palette, 0, 0.0f);
  EXPECT_EQ(to565.get(0, 0), 0xA5A5u);
  EXPECT_EQ(to565.get(1, 0), 0xA5A5u);
  EXPECT_EQ(to565.get(2, 0), 0x07E0u);
  EXPECT_EQ(toArgb.get(0, 0), kUntouched);
  EXPECT_EQ(toArgb.get(1, 0), 0xFF00FEu);
  EXPECT_EQ(toArgb.get(3, 0), 0u);
}

TEST(FormatPairTest, PaletteSourcesNeedAPalette) {
  TestImage source(RasterFormat::Index8, 2, 1);
  source.fillUnique(0);
  TestImage dest(RasterFormat::Rgb565, 2, 1);
  const TestImage untouched = dest;
  RasterSurface target = dest.wrap();
  const RasterSurface src = source.wrap();
  // With no palette argument and none in the source descriptor, the plain, keyed and
  // constant-alpha draws of an Index8 source all write nothing.
  target.blit(0, 0, &src, nullptr, 0);
  target.blitKeyed(0, 0, &src, 0xFF00FF, nullptr, 0, 0.0f);
  target.blitConstantAlpha(0, 0, &src, 128, nullptr, kRasterNoKey, 0);
  EXPECT_EQ(dest.memory(), untouched.memory());

  // The source's own palette serves when none is given.
  RasterPalette own(1);
  own.setColor(0, 0xFFFFFF);
  // A one-colour palette: index 0 becomes white (0xFFFF) and index 1, past its end, becomes 0. The
  // source is wrapped again after the palette is set.
  source.desc().palette = &own;
  const RasterSurface withPalette = source.wrap();
  target.blit(0, 0, &withPalette, nullptr, 0);
  EXPECT_EQ(dest.get(0, 0), 0xFFFFu);
  EXPECT_EQ(dest.get(1, 0), 0u);
}

TEST(FormatPairTest, NothingIsDrawnIntoReadOnlyOrMissingMemory) {
  TestImage source(RasterFormat::Rgb565, 2, 2);
  TestImage dest(RasterFormat::Rgb565, 2, 2);
  // With the descriptor's extra field cleared before wrapping, the blit, fill and line below must
  // change nothing, and so must the blit with a null source.
  dest.desc().extra = 0;
  const TestImage untouched = dest;
  RasterSurface target = dest.wrap();
  const RasterSurface src = source.wrap();
  target.blit(0, 0, &src, nullptr, 0);
  target.fillRect({0, 0, 2, 2}, 0);
  target.drawLine({0, 0}, {1, 1}, 0);
  target.blit(0, 0, nullptr, nullptr, 0);
  EXPECT_EQ(dest.memory(), untouched.memory());

  // The pixel pointer is null, so these calls have nothing to write to. The test has no
  // expectations here and only requires that they return.
  RasterSurface empty(RasterDescriptor{RasterFormat::Rgb565, 4, 4, 8, nullptr, nullptr, 1});
  empty.blit(0, 0, &src, nullptr, 0);
  empty.fillRect({0, 0, 4, 4}, 0);
  empty.fillPie({2, 2}, {2, 2}, 0, 360, 0);
}

TEST(FormatPairTest, EqualFormatCopiesMoveRowsOfEveryLength) {
  for (int width = 1; width <= 70; ++width) {
    TestImage source(RasterFormat::Rgb565, width, 3, 6);
    source.fillUnique(1);
    // The source and destination images differ in their TestImage arguments and the copy lands at
    // (1, 1). The expected image is built pixel by pixel, and the whole-memory comparison catches
    // a row copy that runs past its end for any of the 70 widths.
    TestImage dest(RasterFormat::Rgb565, width + 2, 4, 2, 16);
    TestImage expected = dest;
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < width; ++x) expected.set(x + 1, y + 1, source.get(x, y));
    }
    RasterSurface target = dest.wrap();
    const RasterSurface src = source.wrap();
    target.blit(1, 1, &src, nullptr, 0);
    ASSERT_EQ(dest.memory(), expected.memory()) << width;
  }
}

}  // namespace
