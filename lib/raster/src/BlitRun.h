#pragma once
// One planned transfer and the loop that walks it. The loop runs over the visible source rows
// and columns; the destination moves by the two steps of the orientation, so every orientation
// is the same loop. A row whose destination is contiguous takes the step as a constant, which
// lets the compiler vectorise it.
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// A contiguous row in whole vectors, without the scalar remainder that costs a blend most on a
// sprite's short rows: the last block of kBlockPixels is aligned to the row's end, drawn from
// the destination as it was into a buffer on the side and stored after the rest, which is
// walked in whole blocks; pixels both cover come out the same twice. Cheap kernels lose by it.
inline constexpr ptrdiff_t kBlockPixels = 8;

template <int SrcBytes, int AuxBytes, int DstBytes, typename Kernel>
inline void walkRowInBlocks(const uint8_t* src, const uint8_t* aux, uint8_t* dst, int count,
                            const Kernel& kernel) {
  using Step = std::integral_constant<ptrdiff_t, DstBytes>;
  if (count < kBlockPixels) {
    walkRow<SrcBytes, AuxBytes>(src, aux, dst, Step{}, count, kernel);
    return;
  }
  const ptrdiff_t last = count - kBlockPixels;
  uint8_t tail[kBlockPixels * DstBytes];
  std::memcpy(tail, dst + last * DstBytes, sizeof tail);
  walkRow<SrcBytes, AuxBytes>(src + last * SrcBytes, aux + last * AuxBytes, tail, Step{},
                              kBlockPixels, kernel);
  const auto blocks = static_cast<int>((last + kBlockPixels - 1) & -kBlockPixels);
  walkRow<SrcBytes, AuxBytes>(src, aux, dst, Step{}, blocks, kernel);
  std::memcpy(dst + last * DstBytes, tail, sizeof tail);
}

// The run is copied so that its fields stay in registers: every pixel store is a byte store that
// could otherwise alias them. InBlocks: contiguous rows go through walkRowInBlocks.
template <int SrcBytes, int AuxBytes, int DstBytes, bool InBlocks = false, typename Kernel>
void walk(BlitRun run, const Kernel& kernel) {
  for (int row = 0; row < run.rows; ++row) {
    if (run.columnStep != DstBytes) {
      walkRow<SrcBytes, AuxBytes>(run.src, run.aux, run.dst, run.columnStep, run.columns, kernel);
    } else if constexpr (InBlocks) {
      walkRowInBlocks<SrcBytes, AuxBytes, DstBytes>(run.src, run.aux, run.dst, run.columns,
                                                    kernel);
    } else {
      walkRow<SrcBytes, AuxBytes>(run.src, run.aux, run.dst,
                                  std::integral_constant<ptrdiff_t, DstBytes>{}, run.columns,
                                  kernel);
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
