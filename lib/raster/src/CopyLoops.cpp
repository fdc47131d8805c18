// Modes 0 and 2: plain and keyed copies with format conversion.
#include <cstring>

#include "BlitLoops.h"
#include "FormatTable.h"
#include "PairConversions.h"

namespace {

template <typename Convert>
struct ConvertKernel {
  Convert convert;
  void operator()(const uint8_t* src, const uint8_t*, uint8_t* dst) const {
    storePixel(dst, convert(loadPixel<typename Convert::Src>(src)));
  }
};

// Skipped pixels are written back unchanged, so the loop has no branch to vectorise around.
template <typename Convert>
struct KeyedKernel {
  Convert convert;
  uint32_t key;
  void operator()(const uint8_t* src, const uint8_t*, uint8_t* dst) const {
    const auto value = loadPixel<typename Convert::Src>(src);
    const auto converted = convert(value);
    const uint32_t compared = kKeyOnConverted<Convert> ? converted : value;
    storePixel(dst, compared == key ? loadPixel<typename Convert::Dst>(dst) : converted);
  }
};

template <typename Convert, typename Kernel>
void walkConversion(const BlitRun& run, const Kernel& kernel) {
  walk<sizeof(typename Convert::Src), 0, sizeof(typename Convert::Dst)>(run, kernel);
}

// Rows of sprites and glyphs are short: copied inline in 16-byte pieces (the last one
// overlapping) they cost less than a library call each.
void copyRow(uint8_t* dst, const uint8_t* src, size_t bytes) {
  if (bytes < 16 || bytes > 128) {
    std::memcpy(dst, src, bytes);
    return;
  }
  for (size_t at = 0; at + 16 < bytes; at += 16) std::memcpy(dst + at, src + at, 16);
  std::memcpy(dst + bytes - 16, src + bytes - 16, 16);
}

// Equal formats at orientation 0: rows of bytes, one block when the rows are contiguous.
void copyRows(const RasterBlitParams& params, BlitRun run) {
  const size_t rowBytes = static_cast<size_t>(run.columns) * bytesPerPixel(params.dest.format);
  if (run.srcPitch == run.rowStep && run.rowStep == static_cast<ptrdiff_t>(rowBytes)) {
    std::memcpy(run.dst, run.src, rowBytes * static_cast<size_t>(run.rows));
    return;
  }
  for (int row = 0; row < run.rows; ++row) {
    copyRow(run.dst, run.src, rowBytes);
    run.dst += run.rowStep;
    run.src += run.srcPitch;
  }
}

}  // namespace

void copyLoop(const RasterBlitParams& params, const BlitRun& run) {
  if (params.source.format == params.dest.format && params.orientation == 0) {
    copyRows(params, run);
    return;
  }
  visitConversion<false>(params.source.format, params.dest.format, paletteOf(params),
                         [&](auto convert) {
                           using Convert = decltype(convert);
                           walkConversion<Convert>(run, ConvertKernel<Convert>{convert});
                         });
}

void keyedLoop(const RasterBlitParams& params, const BlitRun& run) {
  visitConversion<true>(
      params.source.format, params.dest.format, paletteOf(params), [&](auto convert) {
        using Convert = decltype(convert);
        const int keyFormat =
            kKeyOnConverted<Convert> ? params.dest.format : params.source.format;
        const uint32_t key = rasterColorToPixel(keyFormat, params.key);
        walkConversion<Convert>(run, KeyedKernel<Convert>{convert, key});
      });
}
