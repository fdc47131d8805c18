/*
 * Plans one transfer for the blit loops. It looks up the orientation's axis swap and mirrorings in
 * a table of eight, and clips the drawn area to the destination and to the optional clip
 * rectangle. It then fills a BlitRun with the first visible source pixel, the counts of visible
 * source columns and rows, and the signed destination steps for each column and row. The loops
 * walk source rows forward while the destination moves by those steps, so every orientation shares
 * one loop.
 */
#include <array>

#include "BlitRun.h"
#include "FormatTable.h"
#include "raster/RasterPixelFormat.h"

namespace {

// Each orientation as: whether the destination's x follows the source's y, and whether the
// destination's x and y run backwards.
struct Orientation {
  bool swapsAxes;
  bool reversesX;
  bool reversesY;
};

// Indexed by the orientation number; both functions below refuse values outside 0 to 7 before
// indexing.
constexpr std::array<Orientation, 8> kOrientations{{
    {false, false, false},
    {false, true, true},
    {true, true, false},
    {true, false, true},
    {false, true, false},
    {false, false, true},
    {true, true, true},
    {true, false, false},
}};

}  // namespace

bool orientationSwapsAxes(int orientation) {
  return orientation >= 0 && orientation <= 7 &&
         kOrientations[static_cast<size_t>(orientation)].swapsAxes;
}

bool planBlit(RasterBlitParams& params, BlitRun& run) {
  const RasterDescriptor& dest = params.dest;
  const int bytes = bytesPerPixel(dest.format);
  // Formats without a byte size give 0 here, including unknown ones, which read the table's first
  // row, so they cannot be drawn into.
  if (bytes == 0 || params.orientation < 0 || params.orientation > 7) return false;
  const Orientation& o = kOrientations[static_cast<size_t>(params.orientation)];

  const RasterRect bounds{0, 0, dest.width, dest.height};
  const RasterRect clip = params.useClip ? intersect(params.clip, bounds) : bounds;
  const int width = params.source.width;
  const int height = params.source.height;
  // The area is the source's footprint in the destination; an orientation that swaps axes lays
  // source rows along the destination's y.
  const RasterRect area{params.x, params.y, o.swapsAxes ? height : width,
                        o.swapsAxes ? width : height};
  const RasterRect visible = intersect(area, clip);
  if (visible.width <= 0 || visible.height <= 0) return false;

  // Local coordinates of the visible part fit in int: they lie inside the drawn area.
  const int localX = static_cast<int>(int64_t{visible.x} - params.x);
  const int localY = static_cast<int>(int64_t{visible.y} - params.y);
  // First visible source coordinate along the destination's x, and across it.
  const int along = o.reversesX ? area.width - localX - visible.width : localX;
  // A reversed axis counts from the far end: area height 10, localY 2 and visible height 5 give
  // source coordinate 3 across, which lands on destination y 6, the last visible row.
  const int across = o.reversesY ? area.height - localY - visible.height : localY;
  run.srcX = o.swapsAxes ? across : along;
  run.srcY = o.swapsAxes ? along : across;
  run.columns = o.swapsAxes ? visible.height : visible.width;
  run.rows = o.swapsAxes ? visible.width : visible.height;

  const ptrdiff_t pitch = dest.pitch;
  const ptrdiff_t stepX = o.reversesX ? -bytes : bytes;
  const ptrdiff_t stepY = o.reversesY ? -pitch : pitch;
  // When axes swap, moving one source column steps the destination along y; otherwise it steps
  // along x.
  run.columnStep = o.swapsAxes ? stepY : stepX;
  run.rowStep = o.swapsAxes ? stepX : stepY;
  // The start is the destination pixel that source (srcX, srcY) maps to, which is the far visible
  // edge on a reversed axis.
  const ptrdiff_t startX = o.reversesX ? visible.x + visible.width - 1 : visible.x;
  const ptrdiff_t startY = o.reversesY ? visible.y + visible.height - 1 : visible.y;
  run.dst = static_cast<uint8_t*>(dest.pixels) + startY * pitch + startX * bytes;
  params.columnStep = static_cast<int>(run.columnStep);
  params.rowStep = static_cast<int>(run.rowStep);

  const RasterDescriptor& source = params.source;
  run.srcPitch = source.pitch;
  run.src = static_cast<const uint8_t*>(source.pixels) + run.srcY * ptrdiff_t{source.pitch} +
            run.srcX * ptrdiff_t{bytesPerPixel(source.format)};
  return true;
}
