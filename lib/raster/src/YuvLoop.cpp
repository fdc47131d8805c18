// Planar YUV 4:2:0 into RGB565, stepping through the destination like every other loop.
#include <algorithm>
#include <array>

#include "BlitLoops.h"
#include "PixelAccess.h"
#include "raster/RasterPixelFormat.h"

namespace {

// round(scale x (value - 128)) with scale in thousandths, halves away from zero.
constexpr int16_t scaled(int thousandths, int value) {
  // The product can be negative, so the rounding is done on its magnitude. For example,
  // scaled(1731, 0): -1731 * 128 = -221568, magnitude (221568 + 500) / 1000 = 222, giving -222.
  const int product = thousandths * (value - 128);
  const int magnitude = ((product < 0 ? -product : product) + 500) / 1000;
  return static_cast<int16_t>(product < 0 ? -magnitude : magnitude);
}

// Indexed by the raw chroma byte; each entry holds that byte's centred, scaled contribution.
struct ChromaTables {
  std::array<int16_t, 256> redFromV;
  std::array<int16_t, 256> greenFromV;
  std::array<int16_t, 256> greenFromU;
  std::array<int16_t, 256> blueFromU;
};

constexpr ChromaTables makeTables() {
  ChromaTables t{};
  for (int i = 0; i < 256; ++i) {
    t.redFromV[i] = scaled(1731, i);
    t.greenFromV[i] = scaled(698, i);
    t.greenFromU[i] = scaled(336, i);
    t.blueFromU[i] = scaled(1732, i);
  }
  return t;
}

// Built at compile time, so per-pixel conversion is four table lookups.
constexpr ChromaTables kChroma = makeTables();

uint16_t yuvToRgb565(int y, int u, int v) {
  const int red = std::clamp(y + kChroma.redFromV[v], 0, 255);
  // Both chroma terms are subtracted for green. Clamping happens before the low bits are dropped,
  // so out-of-range sums saturate instead of wrapping.
  const int green = std::clamp(y - kChroma.greenFromU[u] - kChroma.greenFromV[v], 0, 255);
  const int blue = std::clamp(y + kChroma.blueFromU[u], 0, 255);
  // 5 bits of red at bit 11, 6 of green at bit 5, 5 of blue. For example, 255, 255, 255 packs to
  // 0xFFFF.
  return static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3));
}

}  // namespace

void yuvLoop(const RasterBlitParams& params, const BlitRun& run) {
  // Any other destination format returns without writing.
  if (params.dest.format != RasterFormat::Rgb565) return;
  const auto* planes = static_cast<const RasterYuvPlanes*>(params.source.pixels);
  if (!planes->y || !planes->u || !planes->v) return;
  // Chroma moves on after every second pixel and row counted from the first one drawn.
  for (int row = 0; row < run.rows; ++row) {
    // Multiplying in ptrdiff_t keeps a large row times pitch from overflowing int.
    const uint8_t* luma = planes->y + (run.srcY + row) * ptrdiff_t{planes->yPitch} + run.srcX;
    // The halves are taken separately: with srcY = 1, rows 0 and 1 read chroma row 0 and row 2
    // reads row 1, whereas (srcY + row) >> 1 would move on at row 1.
    const ptrdiff_t chromaOffset =
        ((run.srcY >> 1) + (row >> 1)) * ptrdiff_t{planes->uvPitch} + (run.srcX >> 1);
    const uint8_t* u = planes->u + chromaOffset;
    const uint8_t* v = planes->v + chromaOffset;
    uint8_t* dst = run.dst + row * run.rowStep;
    for (int col = 0; col < run.columns; ++col) {
      storePixel(dst + col * run.columnStep, yuvToRgb565(luma[col], u[col >> 1], v[col >> 1]));
    }
  }
}
