// Random and extreme coordinates for every primitive and transfer mode, drawn into a surface
// whose rows are padded and whose memory sits between guard bytes: nothing outside the clip may
// change.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <random>
#include <vector>

#include "TestImage.h"
#include "raster/RasterBlit.h"
#include "raster/RasterPalette.h"
#include "raster/RasterSurface.h"

namespace {

// Wraps a seeded mt19937 so that a whole run repeats exactly.
class Random {
 public:
  explicit Random(uint32_t seed) : m_engine(seed) {}

  // Both ends are included: between(0, 7) gives eight outcomes.
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_engine); }
  uint32_t bits() { return static_cast<uint32_t>(m_engine()); }
  template <typename T, size_t N>
  T pick(const T (&values)[N]) {
    // Each element of the fixed array is equally likely.
    return values[static_cast<size_t>(between(0, static_cast<int>(N) - 1))];
  }

  // Mostly near the surface, sometimes anywhere in int, sometimes at the edges of int.
  int coordinate() {
    static const int kExtremes[] = {INT_MIN, INT_MIN + 1, INT_MAX, INT_MAX - 1, -46341, 46341,
                                    -65536,  65536,       -1,      0};
    // Cases 2 to 7 share the default, so six draws in eight land in -30..50 near the surface. One
    // in eight is any 32-bit pattern taken as an int, and one in eight is an extreme. 46341 x
    // 46341 = 2147488281 and 65536 x 65536 = 2^32 both exceed INT_MAX.
    switch (between(0, 7)) {
      case 0:
        return static_cast<int>(bits());
      case 1:
        return pick(kExtremes);
      default:
        return between(-30, 50);
    }
  }
  RasterPoint point() { return {coordinate(), coordinate()}; }
  // Four independent coordinates as x, y, width and height, so widths and heights can be negative
  // or close to the limits of int.
  RasterRect rect() { return {coordinate(), coordinate(), coordinate(), coordinate()}; }

 private:
  std::mt19937 m_engine;
};

// Rgb565 appears twice, so it is picked twice as often as each other format.
const int kDestFormats[] = {RasterFormat::Rgb565, RasterFormat::Rgb565, RasterFormat::Argb8888,
                            RasterFormat::Alpha8, RasterFormat::Index8, RasterFormat::Bgr24,
                            RasterFormat::Rgba8888};
const int kSourceFormats[] = {RasterFormat::Rgb565,   RasterFormat::Argb8888,
                              RasterFormat::Alpha8,   RasterFormat::Bgr24,
                              RasterFormat::Index8,   RasterFormat::Rgb565Swapped,
                              RasterFormat::Rgba8888, RasterFormat::Yuv420};

// A random source of any format, with its palette or YUV planes.
class RandomSource {
 public:
  // Both sizes range over 0..12, so an empty source is possible.
  RandomSource(Random& random, int format) {
    const int width = random.between(0, 12);
    const int height = random.between(0, 12);
    if (format == RasterFormat::Yuv420) {
      // One buffer of width x height x 2 + 4 random bytes serves as all three planes. The
      // TestImage is only a 1x1 placeholder whose descriptor is then replaced, so pixels points at
      // m_planes. That member lives inside this object, which must therefore stay in place while
      // its surface is used.
      m_planeBytes.resize(static_cast<size_t>(width * height * 2 + 4));
      for (uint8_t& b : m_planeBytes) b = static_cast<uint8_t>(random.bits());
      m_planes = {m_planeBytes.data(), m_planeBytes.data(), m_planeBytes.data(), width,
                  (width + 1) / 2};
      m_image = std::make_unique<TestImage>(RasterFormat::Alpha8, 1, 1);
      m_image->desc() = {format, width, height, 0, &m_planes, nullptr, 1};
      return;
    }
    m_image = std::make_unique<TestImage>(format, width, height, random.between(0, 5), 8);
    // Every byte of the image's memory is random, not just the pixels.
    for (uint8_t& b : m_image->memory()) b = static_cast<uint8_t>(random.bits());
    // Three Index8 sources in four get a palette of 0 to 300 colours, so indices can run past its
    // end or the palette can be empty. The rest have none, and the draws pass no palette either.
    if (format == RasterFormat::Index8 && random.between(0, 3) != 0) {
      m_palette = std::make_unique<RasterPalette>(random.between(0, 300));
      for (int i = 0; i < m_palette->count(); ++i) m_palette->setColor(i, random.bits());
      m_image->desc().palette = m_palette.get();
    }
  }
  RasterSurface surface() const { return m_image->wrap(); }
  const RasterDescriptor& desc() const { return m_image->desc(); }

 private:
  std::unique_ptr<TestImage> m_image;
  std::unique_ptr<RasterPalette> m_palette;
  std::vector<uint8_t> m_planeBytes;
  RasterYuvPlanes m_planes;
};

struct Bounds {
  // Half-open and 64-bit, so sums of int fields cannot wrap.
  int64_t x0, y0, x1, y1;  // [x0, x1) x [y0, y1)
};

// Intersects the rectangle with the image. Example: {INT_MAX, 0, 5, 5} gives x0 = INT_MAX and x1 =
// width, an empty range, where 32-bit arithmetic would have wrapped x + width. A negative width
// likewise leaves x1 below x0.
Bounds cut(const RasterRect& r, int width, int height) {
  return {std::max<int64_t>(r.x, 0), std::max<int64_t>(r.y, 0),
          std::min<int64_t>(int64_t{r.x} + r.width, width),
          std::min<int64_t>(int64_t{r.y} + r.height, height)};
}

// Every byte that is not part of a pixel inside the allowed area must be unchanged.
void expectOnlyInside(const TestImage& after, const std::vector<uint8_t>& before, Bounds allowed,
                      int iteration) {
  // One flag per byte of the whole memory. Only bytes of pixels inside the allowed area get set.
  std::vector<bool> writable(before.size(), false);
  for (int64_t y = allowed.y0; y < allowed.y1; ++y) {
    for (int64_t x = allowed.x0; x < allowed.x1; ++x) {
      const size_t at = after.offsetOf(static_cast<int>(x), static_cast<int>(y));
      for (int b = 0; b < after.bytesPerPixel(); ++b) writable[at + static_cast<size_t>(b)] = true;
    }
  }
  for (size_t i = 0; i < before.size(); ++i) {
    if (!writable[i] && after.memory()[i] != before[i]) {
      // FAIL returns from this function only; the test loop checks HasFatalFailure to stop.
      FAIL() << "iteration " << iteration << ": byte " << i << " outside the clip changed";
    }
  }
}

void drawSomething(Random& random, RasterSurface& target, const TestImage& dest,
                   RasterRect& allowedClip) {
  // The same 32-bit value serves as the colour of primitives and as the key of the blits.
  const uint32_t color = random.bits();
  // Ops 0 to 7 are primitives, 8 to 12 are surface blits, and 13 is a hand-built block.
  const int op = random.between(0, 13);
  if (op < 8) {
    switch (op) {
      case 0: return target.fillRect(random.rect(), color);
      case 1: return target.drawHLine(random.point(), random.point(), color);
      case 2: return target.drawVLine(random.point(), random.point(), color);
      case 3: return target.drawLine(random.point(), random.point(), color);
      case 4: return target.drawRect(random.rect(), color);
      case 5: return target.fillSpan(random.coordinate(), random.coordinate(), random.coordinate(), color);
      case 6: return target.fillTriangle(random.point(), random.point(), random.point(), color);
      default:
        return target.fillPie(random.point(), random.point(), random.coordinate(),
                              random.coordinate(), color);
    }
  }
  // The source may be empty, YUV, or Index8 with no palette at all.
  const RandomSource source(random, random.pick(kSourceFormats));
  const RasterSurface src = source.surface();
  const int orientation = random.between(0, 7);
  const int x = random.coordinate();
  const int y = random.coordinate();
  switch (op) {
    case 8:
      return target.blit(x, y, &src, nullptr, orientation);
    case 9: {
      const float angles[] = {0.0f, 0.5f, 1.0f, 3.0f, -2.0f, 100.0f};
      return target.blitKeyed(x, y, &src, color, nullptr, orientation, random.pick(angles));
    }
    case 10: {
      const RandomSource alpha(random, random.pick(kSourceFormats));
      const RasterSurface alphaSurface = alpha.surface();
      return target.blitAlphaSurface(x, y, &src, random.between(0, 1) ? &alphaSurface : nullptr,
                                     color, orientation);
    }
    case 11:
      // Channel runs from -1 to 4, beyond the range 0..3.
      return target.blitTintedMask(x, y, &src, color, random.between(-1, 4), orientation);
    case 12:
      // Alpha from -300 to 600 covers the below-zero and above-255 branches.
      return target.blitConstantAlpha(x, y, &src, random.between(-300, 600), nullptr, color,
                                      orientation);
    default: {
      // A block built by hand, with a clip that may lie outside the destination.
      const RandomSource alpha(random, random.pick(kSourceFormats));
      RasterBlitParams params;
      // Mode -1..5 and orientation -1..9 reach values outside the ranges the surface calls use.
      params.mode = random.between(-1, 5);
      // The block carries the destination descriptor itself, not the surface's clip. The allowed
      // area is therefore reset to the block's own clip when useClip is set, or to the whole image
      // otherwise.
      params.dest = dest.desc();
      params.source = source.desc();
      params.alphaSource = alpha.desc();
      params.x = x;
      params.y = y;
      params.useClip = random.between(0, 1);
      params.clip = random.rect();
      params.key = color;
      params.orientation = random.between(-1, 9);
      params.blendChannel = random.between(0, 3);
      params.tint = random.bits();
      params.alpha = random.between(-10, 300);
      params.angle = 0.7f;
      allowedClip = params.useClip ? params.clip : RasterRect{0, 0, dest.desc().width, dest.desc().height};
      return rasterBlit(params);
    }
  }
}

TEST(GuardBandTest, NothingChangesOutsideTheClip) {
  Random random(20240611);
  for (int iteration = 0; iteration < 30000; ++iteration) {
    // Format, size (1..24 by 1..20) and the TestImage arguments are all random. Every byte is then
    // randomised, so the snapshot covers padding and guard bytes too.
    TestImage dest(random.pick(kDestFormats), random.between(1, 24), random.between(1, 20),
                   random.between(0, 9), 32);
    for (uint8_t& b : dest.memory()) b = static_cast<uint8_t>(random.bits());
    const std::vector<uint8_t> before = dest.memory();
    RasterSurface target = dest.wrap();
    // Four iterations in five clip to a random rectangle, the rest to {2, 1, 9, 7}. The rectangle
    // setClip returns is the area the draw must stay within.
    const RasterRect clip =
        random.between(0, 4) ? target.setClip(random.rect()) : target.setClip({2, 1, 9, 7});
    RasterRect allowed = clip;
    drawSomething(random, target, dest, allowed);
    expectOnlyInside(dest, before, cut(allowed, dest.desc().width, dest.desc().height), iteration);
    // Stops at the first failing iteration so the message names it, rather than repeating for all
    // 30000.
    if (HasFatalFailure()) return;
  }
}

}  // namespace
