/*
 * Exposes the internal rectangle intersection, and compares two rectangles field by field.
 */
#include "raster/RasterGeometry.h"

#include "FormatTable.h"

RasterRect rasterIntersect(const RasterRect& a, const RasterRect& b) { return intersect(a, b); }

bool rasterRectEquals(const RasterRect& a, const RasterRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
