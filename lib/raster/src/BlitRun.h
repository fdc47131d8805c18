#pragma once
// One planned transfer and the loop that walks it. The loop runs over the visible source rows
// and columns; the destination moves by the two steps of the orientation, so every orientation
// is the same loop. A row whose destination is contiguous takes the step as a constant, which
// lets the compiler vectorise it.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "raster/RasterBlit.h"

struct BlitRun {
  int srcX = 0;  // source offset of the visible part
  int srcY = 0;
  int columns = 0;
  int rows = 0;
  const uint8_t* src = nullptr;  // source pixel (srcX, srcY)
  ptrdiff_t srcPitch = 0;
  const uint8_t* aux = nullptr;  // alpha source pixel (srcX, srcY), mode 1 only
  ptrdiff_t auxPitch = 0;
  uint8_t* dst = nullptr;        // where source pixel (srcX, srcY) lands
  ptrdiff_t columnStep = 0;
  ptrdiff_t rowStep = 0;
};

// Kernels take (source pixel, alpha pixel, destination pixel) and write the destination pixel.
template <int SrcBytes, int AuxBytes, typename Step, typename Kernel>
inline void walkRow(const uint8_t* src, const uint8_t* aux, uint8_t* dst, Step step, int count,
                    const Kernel& kernel) {
  for (int i = 0; i < count; ++i) {
    kernel(src + ptrdiff_t{i} * SrcBytes, aux + ptrdiff_t{i} * AuxBytes, dst + i * step);
  }
}

// The run is copied so that its fields stay in registers: every pixel store is a byte store that
// could otherwise alias them.
template <int SrcBytes, int AuxBytes, int DstBytes, typename Kernel>
void walk(BlitRun run, const Kernel& kernel) {
  for (int row = 0; row < run.rows; ++row) {
    if (run.columnStep == DstBytes) {
      walkRow<SrcBytes, AuxBytes>(run.src, run.aux, run.dst,
                                  std::integral_constant<ptrdiff_t, DstBytes>{}, run.columns,
                                  kernel);
    } else {
      walkRow<SrcBytes, AuxBytes>(run.src, run.aux, run.dst, run.columnStep, run.columns, kernel);
    }
    run.src += run.srcPitch;
    if (run.aux) run.aux += run.auxPitch;
    run.dst += run.rowStep;
  }
}

// Orientations 2, 3, 6 and 7 exchange the drawn width and height.
bool orientationSwapsAxes(int orientation);

// Clips the transfer and sets its start and steps (also written back to the block); false when
// nothing is visible or the destination cannot be drawn into.
bool planBlit(RasterBlitParams& params, BlitRun& run);
