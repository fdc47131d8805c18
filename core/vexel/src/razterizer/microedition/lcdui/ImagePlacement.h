#pragma once
// How image transforms map to raster orientations, and where an anchored area lands.
#include <cstdint>

#include "raster/RasterGeometry.h"

namespace tqm::microedition::lcdui {

// The raster orientation a transform draws with; a value outside 0..7 draws untransformed.
int orientationOf(int32_t transform);
// Transforms 4 to 7 exchange the drawn width and height.
bool turnsOnSide(int32_t transform);
// The top-left corner of a width x height area anchored at (x, y): RIGHT before HCENTER,
// BOTTOM before VCENTER; halves are floored.
RasterPoint anchoredCorner(int32_t x, int32_t y, int32_t width, int32_t height, int32_t anchor);

}  // namespace tqm::microedition::lcdui
