#pragma once
// Where the solid primitives draw: the surface's memory, clip and colour as a pixel value.
// Coordinates handed to it are already inside the clip.
#include <cstddef>
#include <cstdint>

#include "raster/RasterDescriptor.h"
#include "raster/RasterGeometry.h"

struct SolidTarget {
  uint8_t* pixels = nullptr;
  ptrdiff_t pitch = 0;
  int bytes = 0;
  uint32_t value = 0;
  RasterRect clip;

  // False when nothing can be drawn: no memory, format 0 or one of 3 bytes, extra 0, empty clip.
  bool open(const RasterDescriptor& desc, const RasterRect& clipRect, uint32_t color);
  void fillRun(int x, int y, int count) const;
  void plot(int x, int y) const;
};

// Clamps a 64-bit coordinate into int, past the clip where it was outside, so that callers can
// cut it to the clip with int arithmetic.
int saturate(int64_t value);
