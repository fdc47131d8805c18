#pragma once
// The pixel format table and the rectangle cut, inline for the blitter's set-up, which runs once
// per sprite and glyph and must cost little next to a small copy.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "raster/RasterGeometry.h"
#include "raster/RasterPixelFormat.h"

// Format 9 has its own row so that it steps as the 16-bit surface it is.
inline constexpr std::array<RasterPixelFormat, 10> kRasterFormats{{
    {0, 0, 0, 0},
    {1, 2, 0, 0},
    {2, 4, 1, 24},
    {3, 1, 1, 0},
    {4, 3, 0, 0},
    {5, 1, 0, 0},
    {6, 0, 0, 0},
    {7, 2, 0, 0},
    {8, 4, 1, 0},
    {9, 2, 0, 0},
}};

inline const RasterPixelFormat& formatRow(int format) {
  const bool known = format >= 0 && format < static_cast<int>(kRasterFormats.size());
  return kRasterFormats[known ? static_cast<size_t>(format) : 0];
}

inline int bytesPerPixel(int format) { return formatRow(format).bytesPerPixel; }

// Cuts [start, start + length) to [limitStart, limitStart + limitLength) in 64 bits, so that
// coordinates near the ends of the int range cannot wrap.
inline void cutAxis(int& start, int& length, int limitStart, int limitLength) {
  const int64_t begin = std::max<int64_t>(start, limitStart);
  const int64_t end = std::min(int64_t{start} + length, int64_t{limitStart} + limitLength);
  start = static_cast<int>(begin);
  length = static_cast<int>(std::max<int64_t>(end - begin, 0));
}

inline RasterRect intersect(const RasterRect& a, const RasterRect& b) {
  RasterRect r = a;
  cutAxis(r.x, r.width, b.x, b.width);
  cutAxis(r.y, r.height, b.y, b.height);
  if (r.width <= 0 || r.height <= 0) {
    r.width = 0;
    r.height = 0;
  }
  return r;
}
