// Rectangles, spans and axis-parallel lines.
#include <algorithm>

#include "FormatTable.h"
#include "SolidTarget.h"
#include "raster/RasterSurface.h"

namespace {

// The run [from, to] of one axis cut to [clipStart, clipStart + clipLength); false when empty.
bool cutRun(int64_t from, int64_t to, int clipStart, int clipLength, int& start, int& count) {
  const int64_t begin = std::max(std::min(from, to), int64_t{clipStart});
  const int64_t end = std::min(std::max(from, to) + 1, int64_t{clipStart} + clipLength);
  if (begin >= end) return false;
  start = static_cast<int>(begin);
  count = static_cast<int>(end - begin);
  return true;
}

bool insideAxis(int value, int clipStart, int clipLength) {
  return value >= clipStart && int64_t{value} < int64_t{clipStart} + clipLength;
}

}  // namespace

void RasterSurface::fillRect(const RasterRect& rect, uint32_t color) {
  SolidTarget target;
  if (!target.open(m_desc, m_clip, color)) return;
  const RasterRect area = intersect(rect, target.clip);
  for (int row = 0; row < area.height; ++row) target.fillRun(area.x, area.y + row, area.width);
}

void RasterSurface::drawHLine(RasterPoint p1, RasterPoint p2, uint32_t color) {
  SolidTarget target;
  int start = 0;
  int count = 0;
  if (!target.open(m_desc, m_clip, color) || !insideAxis(p1.y, target.clip.y, target.clip.height) ||
      !cutRun(p1.x, p2.x, target.clip.x, target.clip.width, start, count)) {
    return;
  }
  target.fillRun(start, p1.y, count);
}

void RasterSurface::drawVLine(RasterPoint p1, RasterPoint p2, uint32_t color) {
  SolidTarget target;
  int start = 0;
  int count = 0;
  if (!target.open(m_desc, m_clip, color) || !insideAxis(p1.x, target.clip.x, target.clip.width) ||
      !cutRun(p1.y, p2.y, target.clip.y, target.clip.height, start, count)) {
    return;
  }
  for (int row = 0; row < count; ++row) target.plot(p1.x, start + row);
}

void RasterSurface::drawRect(const RasterRect& rect, uint32_t color) {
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
      !insideAxis(y, target.clip.y, target.clip.height) ||
      !cutRun(x1, int64_t{x2} - 1, target.clip.x, target.clip.width, start, count)) {
    return;
  }
  target.fillRun(start, y, count);
}
