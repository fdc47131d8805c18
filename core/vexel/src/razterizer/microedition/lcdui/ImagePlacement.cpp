/*
 * Maps the eight transform values to raster orientations through a fixed table, and moves an
 * anchor point to the top-left corner of an area. Values outside 0 to 7 fall back to Normal and
 * are never treated as turning the image on its side.
 */
#include "razterizer/microedition/lcdui/ImagePlacement.h"

#include "graphics_common/microedition/lcdui/DGraphics.h"
#include "raster/RasterBlit.h"

namespace tqm::microedition::lcdui {

namespace {

// Indexed by the transform value; for example, transform 5 draws with Rotate90.
constexpr int kOrientations[8] = {
    RasterOrientation::Normal,    RasterOrientation::MirrorY,  RasterOrientation::MirrorX,
    RasterOrientation::Rotate180, RasterOrientation::Diagonal, RasterOrientation::Rotate90,
    RasterOrientation::Rotate270, RasterOrientation::AntiDiagonal};

bool known(int32_t transform) { return transform >= 0 && transform < 8; }

}  // namespace

int orientationOf(int32_t transform) {
  return known(transform) ? kOrientations[transform] : RasterOrientation::Normal;
}

// Transforms 4 to 7 index the Diagonal, Rotate90, Rotate270 and AntiDiagonal entries.
bool turnsOnSide(int32_t transform) { return known(transform) && transform >= 4; }

RasterPoint anchoredCorner(int32_t x, int32_t y, int32_t width, int32_t height, int32_t anchor) {
  // For example, HCENTER at x = 10 with width 7 gives 10 - 3 = 7; when RIGHT is also set, HCENTER
  // is ignored.
  if (anchor & Anchor::RIGHT)
    x -= width;
  else if (anchor & Anchor::HCENTER)
    x -= width >> 1;
  if (anchor & Anchor::BOTTOM)
    y -= height;
  else if (anchor & Anchor::VCENTER)
    y -= height >> 1;
  return {x, y};
}

}  // namespace tqm::microedition::lcdui
