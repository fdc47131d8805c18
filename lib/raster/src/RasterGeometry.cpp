#include "raster/RasterGeometry.h"

#include <algorithm>
#include <cstdint>

namespace {

// Cuts [start, start + length) to [limitStart, limitStart + limitLength) in 64 bits, so that
// coordinates near the ends of the int range cannot wrap.
void cutAxis(int& start, int& length, int limitStart, int limitLength) {
  int64_t begin = start;
  int64_t end = begin + length;
  const int64_t limitEnd = int64_t{limitStart} + limitLength;
  begin = std::max<int64_t>(begin, limitStart);
  end = std::min(end, limitEnd);
  start = static_cast<int>(begin);
  length = static_cast<int>(std::max<int64_t>(end - begin, 0));
}

}  // namespace

RasterRect rasterIntersect(const RasterRect& a, const RasterRect& b) {
  RasterRect r = a;
  cutAxis(r.x, r.width, b.x, b.width);
  cutAxis(r.y, r.height, b.y, b.height);
  if (r.width <= 0 || r.height <= 0) {
    r.width = 0;
    r.height = 0;
  }
  return r;
}

bool rasterRectEquals(const RasterRect& a, const RasterRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
