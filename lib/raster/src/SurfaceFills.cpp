// Filled triangles and pies, in float as the edges are stepped row by row.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "SolidTarget.h"
#include "raster/RasterSurface.h"

namespace {

constexpr float kMinHeight = 0.0001f;
constexpr float kRadiansPerDegree = 0.017453292f;
// More than one turn paints nothing new: every further triangle repeats an earlier one.
constexpr int64_t kMaxPieSteps = 360;

// trunc(value) limited to [low, high]; values past the clip only need to stay past it.
int truncateInto(float value, int low, int high) {
  if (!(value > static_cast<float>(low))) return low;
  if (value >= static_cast<float>(high)) return high;
  return std::clamp(static_cast<int>(value), low, high);
}

struct Edge {
  float x;
  float slope;
};

}  // namespace

void RasterSurface::fillTriangle(RasterPoint p1, RasterPoint p2, RasterPoint p3, uint32_t color) {
  SolidTarget target;
  if (!target.open(m_desc, m_clip, color)) return;
  RasterPoint top = p1, middle = p2, bottom = p3;
  if (middle.y < top.y) std::swap(middle, top);
  if (bottom.y < top.y) std::swap(bottom, top);
  if (bottom.y < middle.y) std::swap(bottom, middle);

  const float total = static_cast<float>(int64_t{bottom.y} - top.y);
  if (total < kMinHeight) return;
  const float upper = static_cast<float>(int64_t{middle.y} - top.y);
  const float lower = static_cast<float>(int64_t{bottom.y} - middle.y);
  const float longSlope = static_cast<float>(int64_t{bottom.x} - top.x) / total;
  const float longAtMiddle = static_cast<float>(top.x) + upper * longSlope;
  // The long edge is on the left when the middle point lies right of it.
  const bool longOnLeft = static_cast<float>(middle.x) > longAtMiddle;

  const RasterRect& clip = target.clip;
  const int spanLow = clip.x - 1;
  const int spanHigh = saturate(int64_t{clip.x} + clip.width);
  // Rows above the clip are stepped over at once; the loop stops at its bottom.
  const auto fillRows = [&](int firstRow, int endRow, Edge longEdge, Edge shortEdge) {
    Edge left = longOnLeft ? longEdge : shortEdge;
    Edge right = longOnLeft ? shortEdge : longEdge;
    const int64_t from = std::max<int64_t>(firstRow, clip.y);
    const int64_t to = std::min<int64_t>(endRow, int64_t{clip.y} + clip.height);
    const auto skipped = static_cast<float>(from - firstRow);
    left.x += skipped * left.slope;
    right.x += skipped * right.slope;
    for (int64_t row = from; row < to; ++row) {
      fillSpan(truncateInto(left.x, spanLow, spanHigh), truncateInto(right.x, spanLow, spanHigh),
               static_cast<int>(row), color);
      left.x += left.slope;
      right.x += right.slope;
    }
  };
  if (upper >= kMinHeight) {
    const float upperSlope = static_cast<float>(int64_t{middle.x} - top.x) / upper;
    const auto start = static_cast<float>(top.x);
    fillRows(top.y, middle.y, {start, longSlope}, {start, upperSlope});
  }
  if (lower >= kMinHeight) {
    const float lowerSlope = static_cast<float>(int64_t{bottom.x} - middle.x) / lower;
    fillRows(middle.y, bottom.y, {longAtMiddle, longSlope},
             {static_cast<float>(middle.x), lowerSlope});
  }
}

void RasterSurface::fillPie(RasterPoint centre, RasterPoint radii, int startDegrees,
                            int arcDegrees, uint32_t color) {
  SolidTarget target;
  if (arcDegrees == 0 || !target.open(m_desc, m_clip, color)) return;
  const int step = arcDegrees < 0 ? -1 : 1;
  const int64_t steps = std::min(std::abs(int64_t{arcDegrees}), kMaxPieSteps);
  const auto pointAt = [&](int64_t degrees) {
    const float radians = static_cast<float>(degrees) * kRadiansPerDegree;
    const auto dx = static_cast<int64_t>(std::cos(radians) * static_cast<float>(radii.x));
    const auto dy = static_cast<int64_t>(-std::sin(radians) * static_cast<float>(radii.y));
    return RasterPoint{saturate(centre.x + dx), saturate(centre.y + dy)};
  };
  int64_t angle = startDegrees;
  for (int64_t i = 0; i < steps; ++i) {
    const int64_t next = angle + step;
    fillTriangle(centre, pointAt(next), pointAt(angle), color);
    angle = next;
  }
}
