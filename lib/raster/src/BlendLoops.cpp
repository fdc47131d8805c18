// Modes 1, 3 and 4: the blending draws, all into RGB565. Skipped pixels are written back
// unchanged so that the loops stay free of branches the compiler cannot turn into selects.
#include <algorithm>
#include <type_traits>

#include "Blend.h"
#include "BlitLoops.h"
#include "PairConversions.h"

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
    const uint32_t color = loadPixel<uint16_t>(src);
    const uint32_t coverage = (loadPixel<uint16_t>(aux) >> 3) & 0xFC;
    const uint16_t old = loadPixel<uint16_t>(dst);
    const bool skip = key.hits(color) || coverage == 0;
    storePixel(dst, skip ? old : blendRgb565Over(old, color, coverage));
  }
};

// Mode 1 with an ARGB8888 source and an alpha byte at AlphaOffset of each alpha pixel. At full
// alpha a byte of 255 writes the colour itself; below it the byte is scaled by the alpha.
template <int AlphaOffset, bool FullAlpha>
struct ByteCoverageKernel {
  KeyTest key;
  uint32_t alpha;
  void operator()(const uint8_t* src, const uint8_t* aux, uint8_t* dst) const {
    const uint32_t color = loadPixel<uint32_t>(src);
    const uint32_t byte = aux[AlphaOffset];
    const uint32_t coverage = FullAlpha ? byte : (alpha * byte) >> 8;
    const uint16_t old = loadPixel<uint16_t>(dst);
    const uint16_t drawn = FullAlpha && coverage == 255 ? argbToRgb565(color)
                                                        : blendArgbOver(old, color, coverage);
    storePixel(dst, key.hits(color) || coverage == 0 ? old : drawn);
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
  uint32_t full;
  uint32_t tint;
  uint16_t tint565;
  void operator()(const uint8_t* src, const uint8_t*, uint8_t* dst) const {
    const uint32_t coverage = ((loadPixel<Mask>(src) >> channel.shift) & channel.mask)
                              << channel.widen;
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
  uint32_t alpha;
  void operator()(const uint8_t* src, const uint8_t*, uint8_t* dst) const {
    const uint16_t color = convert(loadPixel<typename Convert::Src>(src));
    const uint16_t old = loadPixel<uint16_t>(dst);
    const uint16_t drawn = Opaque ? color : blendRgb565Over(old, color, alpha);
    storePixel(dst, key.hits(color) ? old : drawn);
  }
};

template <int AlphaOffset, int AlphaBytes>
void walkByteCoverage(const BlitRun& run, KeyTest key, uint32_t alpha) {
  if (alpha == 255) {
    walk<4, AlphaBytes, 2>(run, ByteCoverageKernel<AlphaOffset, true>{key, alpha});
  } else {
    walk<4, AlphaBytes, 2>(run, ByteCoverageKernel<AlphaOffset, false>{key, alpha});
  }
}

// Alpha above 255 counts as 255, below 0 as 0 (nothing drawn).
uint32_t clampedAlpha(int alpha) { return static_cast<uint32_t>(std::clamp(alpha, 0, 255)); }

}  // namespace

void alphaSurfaceLoop(const RasterBlitParams& params, const BlitRun& run) {
  const RasterDescriptor& alphaSource = params.alphaSource;
  const uint32_t alpha = clampedAlpha(params.alpha);
  if (params.dest.format != Rgb565) return;
  const RasterPixelFormat& alphaFormat = rasterFormatInfo(alphaSource.format);
  const KeyTest key = keyTestFor(params, params.source.format);

  if (!alphaFormat.hasAlpha) {
    if (params.source.format == Rgb565 && alphaSource.format == Rgb565) {
      walk<2, 2, 2>(run, GreenCoverageKernel{key});
    }
    return;
  }
  if (params.source.format != RasterFormat::Argb8888) return;
  switch (alphaSource.format) {
    case RasterFormat::Argb8888:
      return walkByteCoverage<3, 4>(run, key, alpha);
    case RasterFormat::Alpha8:
      return walkByteCoverage<0, 1>(run, key, alpha);
    case RasterFormat::Rgba8888:
      return walkByteCoverage<0, 4>(run, key, alpha);
    default:
      return;
  }
}

void tintedMaskLoop(const RasterBlitParams& params, const BlitRun& run) {
  if (params.dest.format != Rgb565) return;
  const int channel = params.blendChannel;
  const uint32_t tint = params.tint;
  const auto draw = [&](auto mask, MaskChannel c) {
    const uint32_t full = c.mask << c.widen;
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
  const uint32_t alpha = clampedAlpha(params.alpha);
  if (params.dest.format != Rgb565 || alpha == 0) return;
  if (source != Rgb565 && source != RasterFormat::Index8) return;
  const KeyTest key = keyTestFor(params, Rgb565);
  visitConversion<true>(source, Rgb565, paletteOf(params), [&](auto convert) {
    using Convert = decltype(convert);
    constexpr int srcBytes = sizeof(typename Convert::Src);
    if (alpha == 255) {
      walk<srcBytes, 0, 2>(run, ConstantAlphaKernel<Convert, true>{convert, key, alpha});
    } else {
      walk<srcBytes, 0, 2>(run, ConstantAlphaKernel<Convert, false>{convert, key, alpha});
    }
  });
}
