// Modes 1, 3 and 4: the blending draws, all into RGB565. Skipped pixels are written back
// unchanged so that the loops stay free of branches the compiler cannot turn into selects.
#include <algorithm>
#include <cstring>
#include <type_traits>

#include "Blend.h"
#include "BlitLoops.h"
#include "FormatTable.h"
#include "PairConversions.h"
#include "raster/RasterAlphaRuns.h"

namespace {

using RasterFormat::Rgb565;

// Key tests of modes 1 and 4; kRasterNoKey turns them off.
struct KeyTest {
  bool active;
  uint32_t value;
  bool hits(uint32_t pixel) const { return active && pixel == value; }
};

KeyTest keyTestFor(const RasterBlitParams& params, int format) {
  return {params.key != kRasterNoKey, rasterColorToPixel(format, params.key)};
}

// Mode 1 with an RGB565 alpha source: the coverage is its green, widened to 0..252.
struct GreenCoverageKernel {
  KeyTest key;
  void operator()(const uint8_t* src, const uint8_t* aux, uint8_t* dst) const {
    const uint16_t color = loadPixel<uint16_t>(src);
    const uint16_t coverage = (loadPixel<uint16_t>(aux) >> 3) & 0xFC;
    const uint16_t old = loadPixel<uint16_t>(dst);
    const bool skip = key.hits(color) || coverage == 0;
    storePixel(dst, skip ? old : blendRgb565Over(old, color, coverage));
  }
};

// An ARGB8888 pixel as its two 16-bit halves (alpha and red, green and blue), so that the
// loops work in 16-bit lanes throughout.
struct ArgbHalves {
  explicit ArgbHalves(uint32_t color)
      : high(static_cast<uint16_t>(color >> 16)), low(static_cast<uint16_t>(color)) {}
  uint16_t alpha() const { return high >> 8; }
  uint16_t red() const { return high & 0xFF; }
  uint16_t green() const { return low >> 8; }
  uint16_t blue() const { return low & 0xFF; }
  uint16_t rgb565() const {
    return static_cast<uint16_t>((high & 0xF8) << 8 | (low >> 5 & 0x07E0) | (low & 0xF8) >> 3);
  }
  uint16_t high;
  uint16_t low;
};

// Where mode 1 finds the alpha byte of an ARGB8888 source pixel: in the pixel itself when the
// source is its own alpha source, else at a byte offset in the alpha source's pixel.
struct OwnAlpha {
  static constexpr int kBytes = 0;
  static uint16_t read(const ArgbHalves& color, const uint8_t*) { return color.alpha(); }
};

template <int Offset, int Bytes>
struct AlphaByteAt {
  static constexpr int kBytes = Bytes;
  static uint16_t read(const ArgbHalves&, const uint8_t* aux) { return aux[Offset]; }
};

// At full alpha a byte of 255 writes the colour itself; below it the byte is scaled by the alpha.
template <typename Alpha, bool FullAlpha>
struct ByteCoverageKernel {
  KeyTest key;
  uint16_t alpha;
  void operator()(const uint8_t* src, const uint8_t* aux, uint8_t* dst) const {
    const uint32_t value = loadPixel<uint32_t>(src);
    const ArgbHalves color(value);
    const uint16_t byte = Alpha::read(color, aux);
    const uint16_t coverage = FullAlpha ? byte : static_cast<uint16_t>(alpha * byte) >> 8;
    const uint16_t old = loadPixel<uint16_t>(dst);
    const uint16_t drawn =
        FullAlpha && coverage == 255
            ? color.rgb565()
            : blendRgb565(old, color.red(), color.green(), color.blue(), coverage);
    storePixel(dst, key.hits(value) || coverage == 0 ? old : drawn);
  }
};

// Mode 3: the coverage is one channel of the mask, widened to 8 bits.
struct MaskChannel {
  int shift;
  uint32_t mask;
  int widen;
};

template <typename Mask>
struct MaskKernel {
  MaskChannel channel;
  uint16_t full;
  uint32_t tint;
  uint16_t tint565;
  void operator()(const uint8_t* src, const uint8_t*, uint8_t* dst) const {
    const auto coverage = static_cast<uint16_t>(
        ((loadPixel<Mask>(src) >> channel.shift) & channel.mask) << channel.widen);
    const uint16_t old = loadPixel<uint16_t>(dst);
    const uint16_t drawn = coverage == full ? tint565 : blendArgbOver(old, tint, coverage);
    storePixel(dst, coverage == 0 ? old : drawn);
  }
};

// Mode 4: one coverage for every pixel; the key is compared after the palette look-up.
template <typename Convert, bool Opaque>
struct ConstantAlphaKernel {
  Convert convert;
  KeyTest key;
  uint16_t alpha;
  void operator()(const uint8_t* src, const uint8_t*, uint8_t* dst) const {
    const uint16_t color = convert(loadPixel<typename Convert::Src>(src));
    const uint16_t old = loadPixel<uint16_t>(dst);
    const uint16_t drawn = Opaque ? color : blendRgb565Over(old, color, alpha);
    storePixel(dst, key.hits(color) ? old : drawn);
  }
};

// Draws the visible rows by their runs: skip runs are left as they are, opaque runs copied from
// the RGB565 conversion when CopyOpaque, the rest blended from the source by the kernel.
template <bool CopyOpaque, typename Kernel>
void walkRuns(const RasterAlphaRuns& runs, const BlitRun& run, const Kernel& kernel) {
  using Kind = RasterAlphaRuns::Kind;
  const RasterDescriptor& rgb565 = runs.rgb565().descriptor();
  const auto* opaque = static_cast<const uint8_t*>(rgb565.pixels) +
                       run.srcY * ptrdiff_t{rgb565.pitch} + run.srcX * ptrdiff_t{2};
  const int left = run.srcX;
  const int right = run.srcX + run.columns;
  const uint8_t* src = run.src;
  uint8_t* dst = run.dst;
  for (int row = 0; row < run.rows;
       ++row, src += run.srcPitch, opaque += rgb565.pitch, dst += run.rowStep) {
    const RasterAlphaRuns::Run* at = runs.runAt(run.srcY + row, left);
    if (at->kind == Kind::Skip && at->end >= right) continue;
    // A row of two blocks or less costs more in runs than it saves: it is drawn whole.
    if (right - left <= 2 * kBlockPixels) {
      walkRowInBlocks<4, 0, 2>(src, src, dst, right - left, kernel);
      continue;
    }
    for (int x = left; x < right; ++at) {
      const int end = std::min(at->end, right);
      if (at->kind == Kind::Opaque && CopyOpaque) {
        std::memcpy(dst + (x - left) * 2, opaque + (x - left) * 2,
                    static_cast<size_t>(end - x) * 2);
      } else if (at->kind != Kind::Skip) {
        // A short run is widened to a whole block over the skip or opaque pixels beside it,
        // which the kernel draws as their runs do, unless opaque pixels blend too. The row is
        // wider than two blocks, so the block stays inside it.
        int from = x;
        int to = end;
        if (CopyOpaque && to - from < kBlockPixels) {
          to = std::min(right, from + static_cast<int>(kBlockPixels));
          from = to - static_cast<int>(kBlockPixels);
        }
        const ptrdiff_t offset = from - left;
        walkRowInBlocks<4, 0, 2>(src + offset * 4, src + offset * 4, dst + offset * 2, to - from,
                                 kernel);
      }
      x = end;
    }
  }
}

template <typename Alpha>
void walkByteCoverage(const BlitRun& run, KeyTest key, uint16_t alpha) {
  if (alpha == 255) {
    walk<4, Alpha::kBytes, 2, true>(run, ByteCoverageKernel<Alpha, true>{key, alpha});
  } else {
    walk<4, Alpha::kBytes, 2, true>(run, ByteCoverageKernel<Alpha, false>{key, alpha});
  }
}

// Alpha above 255 counts as 255, below 0 as 0 (nothing drawn).
uint16_t clampedAlpha(int alpha) { return static_cast<uint16_t>(std::clamp(alpha, 0, 255)); }

}  // namespace

void alphaSurfaceLoop(const RasterBlitParams& params, const BlitRun& run) {
  const RasterDescriptor& alphaSource = params.alphaSource;
  const uint16_t alpha = clampedAlpha(params.alpha);
  if (params.dest.format != Rgb565) return;
  const RasterPixelFormat& alphaFormat = formatRow(alphaSource.format);
  const KeyTest key = keyTestFor(params, params.source.format);

  if (!alphaFormat.hasAlpha) {
    if (params.source.format == Rgb565 && alphaSource.format == Rgb565) {
      walk<2, 2, 2, true>(run, GreenCoverageKernel{key});
    }
    return;
  }
  if (params.source.format != RasterFormat::Argb8888) return;
  switch (alphaSource.format) {
    case RasterFormat::Argb8888:
      if (isOwnAlpha(params)) return walkByteCoverage<OwnAlpha>(run, key, alpha);
      return walkByteCoverage<AlphaByteAt<3, 4>>(run, key, alpha);
    case RasterFormat::Alpha8:
      return walkByteCoverage<AlphaByteAt<0, 1>>(run, key, alpha);
    case RasterFormat::Rgba8888:
      return walkByteCoverage<AlphaByteAt<0, 4>>(run, key, alpha);
    default:
      return;
  }
}

void alphaRunsLoop(const RasterBlitParams& params, const BlitRun& run) {
  const uint16_t alpha = clampedAlpha(params.alpha);
  if (alpha == 0) return;
  const RasterAlphaRuns& runs = *params.runs;
  const KeyTest key = keyTestFor(params, RasterFormat::Argb8888);
  if (alpha == 255) {
    walkRuns<true>(runs, run, ByteCoverageKernel<OwnAlpha, true>{key, alpha});
  } else {
    walkRuns<false>(runs, run, ByteCoverageKernel<OwnAlpha, false>{key, alpha});
  }
}

void tintedMaskLoop(const RasterBlitParams& params, const BlitRun& run) {
  if (params.dest.format != Rgb565) return;
  const int channel = params.blendChannel;
  const uint32_t tint = params.tint;
  const auto draw = [&](auto mask, MaskChannel c) {
    const auto full = static_cast<uint16_t>(c.mask << c.widen);
    walk<sizeof(mask), 0, 2>(
        run, MaskKernel<decltype(mask)>{c, full, tint, argbToRgb565(tint)});
  };
  switch (params.source.format) {
    case Rgb565: {
      static constexpr MaskChannel kChannels[] = {{11, 0x1F, 3}, {5, 0x3F, 2}, {0, 0x1F, 3}};
      if (channel >= 0 && channel < 3) draw(uint16_t{}, kChannels[channel]);
      return;
    }
    case RasterFormat::Argb8888: {
      static constexpr int kShifts[] = {16, 8, 0, 24};
      draw(uint32_t{}, {channel >= 0 && channel < 4 ? kShifts[channel] : 0, 0xFF, 0});
      return;
    }
    case RasterFormat::Alpha8:
      draw(uint8_t{}, {0, 0xFF, 0});
      return;
    default:
      return;
  }
}

void constantAlphaLoop(const RasterBlitParams& params, const BlitRun& run) {
  const int source = params.source.format;
  const uint16_t alpha = clampedAlpha(params.alpha);
  if (params.dest.format != Rgb565 || alpha == 0) return;
  if (source != Rgb565 && source != RasterFormat::Index8) return;
  const KeyTest key = keyTestFor(params, Rgb565);
  visitConversion<true>(source, Rgb565, paletteOf(params), [&](auto convert) {
    using Convert = decltype(convert);
    constexpr int srcBytes = sizeof(typename Convert::Src);
    if (alpha == 255) {
      walk<srcBytes, 0, 2, true>(run, ConstantAlphaKernel<Convert, true>{convert, key, alpha});
    } else {
      walk<srcBytes, 0, 2, true>(run, ConstantAlphaKernel<Convert, false>{convert, key, alpha});
    }
  });
}
