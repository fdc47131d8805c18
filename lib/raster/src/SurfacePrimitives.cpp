// Rectangles, spans and axis-parallel lines.
#include <algorithm>

#include "FormatTable.h"
#include "SolidTarget.h"
#include "raster/RasterSurface.h"

namespace {

// The visible run [from, to] (in either order) of a line at `at` on the other axis; false when
// none of it is inside the clip.
bool visibleRun(const RasterRect& clip, bool horizontal, int at, int64_t from, int64_t to,
                int& start, int& count) {
  const int acrossStart = horizontal ? clip.y : clip.x;
  const int acrossLength = horizontal ? clip.height : clip.width;
  if (at < acrossStart || int64_t{at} >= int64_t{acrossStart} + acrossLength) return false;
  const int alongStart = horizontal ? clip.x : clip.y;
  const int alongLength = horizontal ? clip.width : clip.height;
  // Adding 1 makes the run include both ends, and 64-bit math keeps values near INT_MAX from
  // overflowing. Example: a clip starting at x 10 with width 20, and a run from 12 back to 5,
  // gives start 10 and count 3.
  const int64_t begin = std::max(std::min(from, to), int64_t{alongStart});
  const int64_t end = std::min(std::max(from, to) + 1, int64_t{alongStart} + alongLength);
  if (begin >= end) return false;
  start = static_cast<int>(begin);
  count = static_cast<int>(end - begin);
  return true;
}

}  // namespace

void RasterSurface::fillRect(const RasterRect& rect, uint32_t color) {
  SolidTarget target;
  if (!target.open(m_desc, m_clip, color)) return;
  const RasterRect area = intersect(rect, target.clip);
  // An area with non-positive height draws no rows.
  for (int row = 0; row < area.height; ++row) target.fillRun(area.x, area.y + row, area.width);
}

void RasterSurface::drawHLine(RasterPoint p1, RasterPoint p2, uint32_t color) {
  SolidTarget target;
  int start = 0;
  int count = 0;
  if (!target.open(m_desc, m_clip, color) ||
      !visibleRun(target.clip, true, p1.y, p1.x, p2.x, start, count)) {
    return;
  }
  target.fillRun(start, p1.y, count);
}

void RasterSurface::drawVLine(RasterPoint p1, RasterPoint p2, uint32_t color) {
  SolidTarget target;
  int start = 0;
  int count = 0;
  if (!target.open(m_desc, m_clip, color) ||
      !visibleRun(target.clip, false, p1.x, p1.y, p2.y, start, count)) {
    return;
  }
  // Rows are a pitch apart, so a vertical line is plotted one pixel at a time.
  for (int row = 0; row < count; ++row) target.plot(p1.x, start + row);
}

void RasterSurface::drawRect(const RasterRect& rect, uint32_t color) {
  // Edges are drawn at x + width and y + height, so the outline covers (width + 1) × (height + 1)
  // pixels. saturate keeps those sums within int.
  const int right = saturate(int64_t{rect.x} + rect.width);
  const int bottom = saturate(int64_t{rect.y} + rect.height);
  drawHLine({rect.x, rect.y}, {right, rect.y}, color);
  drawHLine({rect.x, bottom}, {right, bottom}, color);
  drawVLine({rect.x, rect.y}, {rect.x, bottom}, color);
  drawVLine({right, rect.y}, {right, bottom}, color);
}

void RasterSurface::fillSpan(int x1, int x2, int y, uint32_t color) {
  SolidTarget target;
  int start = 0;
  int count = 0;
  if (x2 <= x1 || !target.open(m_desc, m_clip, color) ||
      !visibleRun(target.clip, true, y, x1, int64_t{x2} - 1, start, count)) {
    return;
  }
  target.fillRun(start, y, count);
}
