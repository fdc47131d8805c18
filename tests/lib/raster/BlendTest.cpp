// The blending draws (modes 1, 3 and 4) on single pixels with hand-worked results: channels are
// widened to 8 bits, mixed as d x (255 - a) + s x a and divided by 256.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "TestImage.h"
#include "raster/RasterBlit.h"
#include "raster/RasterPalette.h"
#include "raster/RasterSurface.h"

namespace {

// One single-pixel case: the RGB565 value the destination starts at, the draw to apply, and the
// value the pixel must hold afterwards.
struct BlendCase {
  const char* name;
  uint16_t dest;
  // Receives the surface over the one destination pixel. The helpers below build these as lambdas
  // that capture their arguments by value, so each case owns its own settings.
  std::function<void(RasterSurface&)> draw;
  uint16_t expected;
};

// One source pixel of the given format and value.
struct OnePixel {
  // A 1x1 image whose only pixel is set to value, so each draw reads exactly one source pixel.
  OnePixel(int format, uint32_t value) : image(format, 1, 1) { image.set(0, 0, value); }
  TestImage image;
  RasterSurface surface() const { return image.wrap(); }
};

// Draws through blitConstantAlpha at (0, 0) with no palette and orientation 0. The alpha is passed
// on unclamped, so the cases can check values below 0 and above 255. On an ARGB8888 source the
// alpha is first scaled by the pixel's alpha byte: 200 becomes 199, and white then blends to 255 x
// 199 / 256 = 198, stored as 198 >> 3 = 24, 198 >> 2 = 49 and 24, which is 0xC638.
auto constantAlpha(int format, uint32_t value, int alpha, uint32_t key = kRasterNoKey) {
  return [=](RasterSurface& dest) {
    OnePixel pixel(format, value);
    const RasterSurface source = pixel.surface();
    dest.blitConstantAlpha(0, 0, &source, alpha, nullptr, key, 0);
  };
}

// The ARGB8888 source's own top byte is the coverage, so 0x80FFFFFF is white at 128. Example,
// "8-bit channels used as they are": 7 x 254 / 256 = 6, so red and blue become 6 >> 3 = 0 and
// green 6 >> 2 = 1, giving 0x0020.
auto alphaSurface(uint32_t argb) {
  return [=](RasterSurface& dest) {
    OnePixel pixel(RasterFormat::Argb8888, argb);
    const RasterSurface source = pixel.surface();
    dest.blitAlphaSurface(0, 0, &source, nullptr, kRasterNoKey, 0);
  };
}

// The colour and the coverage come from two separate 1x1 images. As "8-bit alpha 255" shows, the
// colour's own top byte is then not used: 0xFF00FF has alpha byte 0 and is still written in full.
auto separateAlpha(int sourceFormat, uint32_t color, int alphaFormat, uint32_t alpha) {
  return [=](RasterSurface& dest) {
    OnePixel pixel(sourceFormat, color);
    OnePixel coverage(alphaFormat, alpha);
    const RasterSurface source = pixel.surface();
    const RasterSurface alphaSource = coverage.surface();
    dest.blitAlphaSurface(0, 0, &source, &alphaSource, kRasterNoKey, 0);
  };
}

// Channel picks which part of the mask is the coverage. For RGB565, 0, 1 and 2 are red, green and
// blue, and 3 draws nothing. For ARGB8888, 0 is red, 3 is alpha and 9 falls to blue. An Alpha8
// mask uses its byte whatever the channel. Full coverage writes the tint outright: 0x12 >> 3, 0x34
// >> 2 and 0x56 >> 3 give 0x11AA. A full RGB565 channel (green 63, red 31) yields the same value.
auto tinted(int maskFormat, uint32_t mask, uint32_t tint, int channel) {
  return [=](RasterSurface& dest) {
    OnePixel pixel(maskFormat, mask);
    const RasterSurface source = pixel.surface();
    dest.blitTintedMask(0, 0, &source, tint, channel, 0);
  };
}

// Worked example for 0x7BEF: white 0xFFFF widens to red 248, green 252 and blue 248. Over black at
// 128, red gives 248 x 128 / 256 = 124, stored as 124 >> 3 = 15, and green gives 126 >> 2 = 31, so
// the pixel is 15 << 11 | 31 << 5 | 15. White over white at 252 gives 248 x 255 / 256 = 247, one
// step short of 248, hence 0xF7DE.
const BlendCase kCases[] = {
    // Constant alpha, RGB565 source.
    {"white over black at 128", 0x0000, constantAlpha(RasterFormat::Rgb565, 0xFFFF, 128), 0x7BEF},
    {"white over white at 252", 0xFFFF, constantAlpha(RasterFormat::Rgb565, 0xFFFF, 252), 0xF7DE},
    {"white over black at 254", 0x0000, constantAlpha(RasterFormat::Rgb565, 0xFFFF, 254), 0xF7DE},
    {"alpha 255 copies", 0x1234, constantAlpha(RasterFormat::Rgb565, 0xF81F, 255), 0xF81F},
    {"alpha above 255 copies", 0x1234, constantAlpha(RasterFormat::Rgb565, 0xF81F, 999), 0xF81F},
    {"alpha 0 draws nothing", 0x1234, constantAlpha(RasterFormat::Rgb565, 0xFFFF, 0), 0x1234},
    {"negative alpha draws nothing", 0x1234, constantAlpha(RasterFormat::Rgb565, 0xFFFF, -7),
     0x1234},
    {"channels mix separately", 0x001F, constantAlpha(RasterFormat::Rgb565, 0xF800, 128), 0x780F},
    {"key skips", 0x1234, constantAlpha(RasterFormat::Rgb565, 0xF81F, 255, 0xFF00FF), 0x1234},
    {"no key with all bits", 0x1234,
     constantAlpha(RasterFormat::Rgb565, 0xFFFF, 255, kRasterNoKey), 0xFFFF},

    // Alpha surface, the ARGB8888 source's own alpha.
    {"opaque writes the colour", 0x0000, alphaSurface(0xFFFFFFFF), 0xFFFF},
    {"alpha 254 blends 8-bit white", 0x0000, alphaSurface(0xFEFFFFFF), 0xFFFF},
    {"alpha 128 blends", 0x0000, alphaSurface(0x80FFFFFF), 0x7BEF},
    {"alpha 0 skips", 0x1234, alphaSurface(0x00FFFFFF), 0x1234},
    {"8-bit channels used as they are", 0x0000, alphaSurface(0xFE070707), 0x0020},
    // Constant alpha on an ARGB8888 source scales each alpha byte: alpha x byte >> 8.
    {"200 x 255 >> 8 = 199", 0x0000, constantAlpha(RasterFormat::Argb8888, 0xFFFFFFFF, 200),
     0xC638},
    {"1 x 255 >> 8 = 0 skips", 0x1234, constantAlpha(RasterFormat::Argb8888, 0xFFFFFFFF, 1),
     0x1234},
    {"255 x 255 writes", 0x1234, constantAlpha(RasterFormat::Argb8888, 0xFF00FF00, 255), 0x07E0},

    // Separate alpha sources.
    {"8-bit alpha 255", 0x0000, separateAlpha(RasterFormat::Argb8888, 0xFF00FF, RasterFormat::Alpha8, 255),
     0xF81F},
    {"8-bit alpha 128", 0x0000, separateAlpha(RasterFormat::Argb8888, 0xFFFFFF, RasterFormat::Alpha8, 128),
     0x7BEF},
    {"RGBA low byte", 0x0000,
     separateAlpha(RasterFormat::Argb8888, 0xFFFFFF, RasterFormat::Rgba8888, 0x00000080), 0x7BEF},
    {"RGB565 green 63 is 252", 0x0000,
     separateAlpha(RasterFormat::Rgb565, 0xFFFF, RasterFormat::Rgb565, 0x07E0), 0xF7DE},
    {"RGB565 green 0 skips", 0x1234,
     separateAlpha(RasterFormat::Rgb565, 0xFFFF, RasterFormat::Rgb565, 0xF81F), 0x1234},
    {"RGB565 alpha with an ARGB source", 0x1234,
     separateAlpha(RasterFormat::Argb8888, 0xFFFFFFFF, RasterFormat::Rgb565, 0x07E0), 0x1234},
    {"alpha source without alpha", 0x1234,
     separateAlpha(RasterFormat::Argb8888, 0xFFFFFFFF, RasterFormat::Bgr24, 0xFFFFFF), 0x1234},

    // Tinted masks.
    {"8-bit mask 255 writes the tint", 0x0000, tinted(RasterFormat::Alpha8, 255, 0xFF123456, 0),
     0x11AA},
    {"8-bit mask 0 skips", 0x1234, tinted(RasterFormat::Alpha8, 0, 0xFFFFFFFF, 0), 0x1234},
    {"8-bit mask 254 uses 8-bit tint", 0x0000, tinted(RasterFormat::Alpha8, 254, 0xFFFFFFFF, 0),
     0xFFFF},
    {"8-bit mask 128", 0x0000, tinted(RasterFormat::Alpha8, 128, 0xFFFFFF, 3), 0x7BEF},
    {"RGB565 green full is 252", 0x0000, tinted(RasterFormat::Rgb565, 0x07E0, 0x123456, 1), 0x11AA},
    {"RGB565 red full is 248", 0x0000, tinted(RasterFormat::Rgb565, 0xF800, 0x123456, 0), 0x11AA},
    {"RGB565 blue 16 is 128", 0x0000, tinted(RasterFormat::Rgb565, 0x0010, 0xFFFFFF, 2), 0x7BEF},
    {"RGB565 channel 3 draws nothing", 0x1234, tinted(RasterFormat::Rgb565, 0xFFFF, 0xFFFFFF, 3),
     0x1234},
    {"ARGB alpha channel", 0x0000, tinted(RasterFormat::Argb8888, 0xFF000000, 0x123456, 3), 0x11AA},
    {"ARGB red channel", 0x1234, tinted(RasterFormat::Argb8888, 0xFF00FFFF, 0xFFFFFF, 0), 0x1234},
    {"ARGB other channel is blue", 0x0000, tinted(RasterFormat::Argb8888, 0x000000FF, 0x123456, 9),
     0x11AA},
};

// Each case gets a fresh one-pixel RGB565 destination. The pixel is checked, then restored from
// the copy, so the whole-memory comparison catches any byte written beside it.
TEST(BlendTest, SinglePixels) {
  for (const BlendCase& c : kCases) {
    TestImage dest(RasterFormat::Rgb565, 1, 1, 2, 8);
    dest.set(0, 0, c.dest);
    // Taken before the draw, so it holds both the starting pixel and every other byte of the
    // image's memory.
    const TestImage untouched = dest;
    RasterSurface target = dest.wrap();
    c.draw(target);
    // std::hex makes the failure message print the value actually found in hex, matching the
    // table.
    EXPECT_EQ(dest.get(0, 0), c.expected) << c.name << std::hex << ": got " << dest.get(0, 0);
    dest.set(0, 0, untouched.get(0, 0));
    EXPECT_EQ(dest.memory(), untouched.memory()) << c.name << ": wrote outside the pixel";
  }
}

// For all three blend draws, an ARGB8888, swapped RGB565 or Alpha8 destination must keep its
// memory byte for byte.
TEST(BlendTest, BlendingNeedsAnRgb565Destination) {
  for (int format : {RasterFormat::Argb8888, RasterFormat::Rgb565Swapped, RasterFormat::Alpha8}) {
    TestImage dest(format, 1, 1);
    const TestImage untouched = dest;
    RasterSurface target = dest.wrap();
    constantAlpha(RasterFormat::Rgb565, 0xFFFF, 128)(target);
    alphaSurface(0x80FFFFFF)(target);
    tinted(RasterFormat::Alpha8, 128, 0xFFFFFF, 0)(target);
    EXPECT_EQ(dest.memory(), untouched.memory()) << format;
  }
}

TEST(BlendTest, ConstantAlphaComparesTheKeyAfterThePaletteLookUp) {
  TestImage indices(RasterFormat::Index8, 3, 1);
  indices.set(0, 0, 0);
  indices.set(1, 0, 1);
  indices.set(2, 0, 2);
  // Two colours, so index 2 reads past the end and is expected to come out black.
  RasterPalette palette(2);  // index 2 is past the palette: black
  palette.setColor(0, 0xFF00FF);
  palette.setColor(1, 0xFFFFFF);
  TestImage dest(RasterFormat::Rgb565, 3, 1);
  dest.fill(0x1234);
  RasterSurface target = dest.wrap();
  const RasterSurface source = indices.wrap();
  // Index 0 looks up 0xFF00FF, which equals the key, so it is skipped even at alpha 255. Index 1
  // is copied as white, and index 2 is written black, which shows the comparison is made on the
  // looked-up colour, not on the index.
  target.blitConstantAlpha(0, 0, &source, 255, &palette, 0xFF00FF, 0);
  EXPECT_EQ(dest.get(0, 0), 0x1234u);
  EXPECT_EQ(dest.get(1, 0), 0xFFFFu);
  EXPECT_EQ(dest.get(2, 0), 0x0000u);

  dest.fill(0x0000);
  // At 128 the palette's 8-bit colours blend directly. 255 x 128 / 256 = 127, so magenta gives red
  // and blue 127 >> 3 = 15 (0x780F), and white also gives green 127 >> 2 = 31 (0x7BEF).
  target.blitConstantAlpha(0, 0, &source, 128, &palette, kRasterNoKey, 0);
  EXPECT_EQ(dest.get(0, 0), 0x780Fu);
  EXPECT_EQ(dest.get(1, 0), 0x7BEFu);
}

// A row of any width blends every pixel exactly as that pixel drawn alone would, and writes
// nothing beside the row: short rows and the ends of long ones take other paths than the middle.
TEST(BlendTest, RowsOfEveryWidthBlendEachPixelAsAlone) {
  // One way of drawing, applied once to a whole row and once to each of its pixels alone.
  struct Draw {
    const char* name;
    int sourceFormat;
    int alphaFormat;  // -1: no separate alpha source
    // Receives the target, the x to draw at, the colour source and the separate alpha source, or
    // null when there is none.
    std::function<void(RasterSurface&, int x, const RasterSurface&, const RasterSurface*)> draw;
  };
  const auto blend = [](RasterSurface& target, int x, const RasterSurface& source,
                        const RasterSurface* alpha) {
    // Every alpha-surface draw goes to row 1 with key 0xFF00FF, a colour that scramble puts in
    // often.
    target.blitAlphaSurface(x, 1, &source, alpha, 0xFF00FF, 0);
  };
  const Draw draws[] = {
      {"own alpha", RasterFormat::Argb8888, -1, blend},
      {"8-bit alpha source", RasterFormat::Argb8888, RasterFormat::Alpha8, blend},
      {"RGB565 green coverage", RasterFormat::Rgb565, RasterFormat::Rgb565, blend},
      {"constant alpha over RGB565", RasterFormat::Rgb565, -1,
       [](RasterSurface& target, int x, const RasterSurface& source, const RasterSurface*) {
         target.blitConstantAlpha(x, 1, &source, 99, nullptr, 0xFF00FF, 0);
       }},
      {"constant alpha over ARGB", RasterFormat::Argb8888, -1,
       [](RasterSurface& target, int x, const RasterSurface& source, const RasterSurface*) {
         target.blitConstantAlpha(x, 1, &source, 200, nullptr, kRasterNoKey, 0);
       }},
  };
  // The fixed seed makes the scrambled images the same on every run, so a failing width can be
  // repeated.
  std::mt19937 random(29);
  const auto scramble = [&](TestImage& image) {
    for (int y = 0; y < image.desc().height; ++y)
      for (int x = 0; x < image.desc().width; ++x) {
        // The three tests below act one after another on the value already changed, so a pixel can
        // first be made opaque and then cleared.
        uint32_t value = random();
        // Coverage at both ends of its range and the key colour turn up often.
        if (value % 5 == 0) value |= 0xFF000000;
        if (value % 7 == 0) value &= 0x00FFFFFF;
        if (value % 11 == 0) value = 0xFFFF00FF;
        image.set(x, y, value);
      }
  };
  // A 1x1 surface over pixel (x, 0) of `image`.
  const auto pixelOf = [](const TestImage& image, int x) {
    // The descriptor keeps the full image's pitch and palette. Only the size shrinks to 1x1 and
    // the pixel pointer moves x pixels along row 0, so the surface is a view into the image's own
    // memory.
    RasterDescriptor desc = image.desc();
    desc.width = 1;
    desc.height = 1;
    desc.pixels = static_cast<uint8_t*>(desc.pixels) + x * image.bytesPerPixel();
    return RasterSurface(desc);
  };
  for (const Draw& d : draws) {
    for (int width = 1; width <= 27; ++width) {
      SCOPED_TRACE(testing::Message() << d.name << ", width " << width);
      TestImage source(d.sourceFormat, width, 1);
      // An alpha image is made even when the draw has none, so the per-pixel loop can always build
      // pixelAlpha. It is only passed on when alphaFormat is not negative.
      TestImage alpha(d.alphaFormat < 0 ? RasterFormat::Alpha8 : d.alphaFormat, width, 1);
      scramble(source);
      scramble(alpha);
      // The row is drawn from x = 3 on row 1 of a width + 5 by 3 image. That leaves three pixels
      // to its left, two to its right and whole rows above and below, all of which must stay as
      // scrambled. alone starts as an exact copy of whole.
      TestImage whole(RasterFormat::Rgb565, width + 5, 3, 6, 16);
      scramble(whole);
      TestImage alone = whole;

      RasterSurface wholeTarget = whole.wrap();
      const RasterSurface wholeSource = source.wrap();
      const RasterSurface wholeAlpha = alpha.wrap();
      d.draw(wholeTarget, 3, wholeSource, d.alphaFormat < 0 ? nullptr : &wholeAlpha);
      RasterSurface aloneTarget = alone.wrap();
      // Drawing each source pixel at its own x into alone builds the reference that the whole-row
      // draw must match byte for byte.
      for (int x = 0; x < width; ++x) {
        const RasterSurface pixel = pixelOf(source, x);
        const RasterSurface pixelAlpha = pixelOf(alpha, x);
        d.draw(aloneTarget, 3 + x, pixel, d.alphaFormat < 0 ? nullptr : &pixelAlpha);
      }
      EXPECT_EQ(whole.memory(), alone.memory());
    }
  }
}

}  // namespace
