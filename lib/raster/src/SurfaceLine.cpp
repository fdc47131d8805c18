// Lines: clipped end points, then drawn from both ends at once.
#include <cstdlib>

#include "SolidTarget.h"
#include "raster/RasterSurface.h"

namespace {

struct Point64 {
  int64_t x;
  int64_t y;
};

// Each value is one bit, so a point can be both above or below and left or right at the same time.
enum Outcode { kRight = 1, kLeft = 2, kBelow = 4, kAbove = 8 };

// The bounds are inclusive: right and bottom are the last column and row inside the clip.
struct ClipBox {
  int64_t left;
  int64_t right;
  int64_t top;
  int64_t bottom;

  int outcode(Point64 p) const {
    int code = 0;
    if (p.y < top) code |= kAbove;
    else if (p.y > bottom) code |= kBelow;
    if (p.x < left) code |= kLeft;
    else if (p.x > right) code |= kRight;
    return code;
  }
};

// The point where the line a-b meets the edge coordinate, along the other axis; the product of
// two 33-bit differences needs more than 64 bits.
int64_t crossing(int64_t edge, int64_t aAlong, int64_t aAcross, int64_t bAlong, int64_t bAcross) {
  // This is only reached when the two ends lie on opposite sides of the edge on this axis, so
  // bAlong - aAlong is never zero. The division truncates toward zero.
  const __int128 product = static_cast<__int128>(edge - aAlong) * (bAcross - aAcross);
  return aAcross + static_cast<int64_t>(product / (bAlong - aAlong));
}

// Cohen-Sutherland; false when the line misses the box.
bool clipLine(Point64& a, Point64& b, const ClipBox& box) {
  for (;;) {
    const int codeA = box.outcode(a);
    const int codeB = box.outcode(b);
    if ((codeA | codeB) == 0) return true;
    if (codeA & codeB) return false;
    // The outside end is moved, a before b, onto the edge named by its bit, checking top and
    // bottom before left and right. The loop then re-tests both ends.
    const int code = codeA ? codeA : codeB;
    Point64 moved;
    if (code & kAbove) {
      moved = {crossing(box.top, a.y, a.x, b.y, b.x), box.top};
    } else if (code & kBelow) {
      moved = {crossing(box.bottom, a.y, a.x, b.y, b.x), box.bottom};
    } else if (code & kLeft) {
      moved = {box.left, crossing(box.left, a.x, a.y, b.x, b.y)};
    } else {
      moved = {box.right, crossing(box.right, a.x, a.y, b.x, b.y)};
    }
    (codeA ? a : b) = moved;
  }
}

}  // namespace

void RasterSurface::drawLine(RasterPoint p1, RasterPoint p2, uint32_t color) {
  // Equal rows, including a single point, and equal columns go to the span routines instead.
  if (p1.y == p2.y) return drawHLine(p1, p2, color);
  if (p1.x == p2.x) return drawVLine(p1, p2, color);
  SolidTarget target;
  if (!target.open(m_desc, m_clip, color)) return;
  const RasterRect& c = target.clip;
  // The clip's right and bottom edges are made inclusive so that they match the outcode tests.
  const ClipBox box{c.x, int64_t{c.x} + c.width - 1, c.y, int64_t{c.y} + c.height - 1};
  Point64 a{p1.x, p1.y};
  Point64 b{p2.x, p2.y};
  if (!clipLine(a, b, box)) return;

  // Both ends now lie in the clip, so their differences fit in int.
  const int dx = static_cast<int>(b.x - a.x);
  const int dy = static_cast<int>(b.y - a.y);
  const int stepX = dx < 0 ? -1 : 1;
  const int stepY = dy < 0 ? -1 : 1;
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const int64_t major = xMajor ? std::abs(dx) : std::abs(dy);
  const int64_t minor = xMajor ? std::abs(dy) : std::abs(dx);
  const int majorX = xMajor ? stepX : 0;
  const int majorY = xMajor ? 0 : stepY;
  const int minorX = xMajor ? 0 : stepX;
  const int minorY = xMajor ? stepY : 0;

  // The line is walked from both ends at once: near steps from a and far steps back from b by
  // mirrored moves, so both halves share one error term.
  int nearX = static_cast<int>(a.x), nearY = static_cast<int>(a.y);
  int farX = static_cast<int>(b.x), farY = static_cast<int>(b.y);
  // error gains 2 × minor per step; once it turns positive, the minor axis steps and 2 × major is
  // taken off. Example: (0,0) to (4,2) plots (0,0), (4,2), (1,0), (3,2) and then (2,1).
  int64_t error = -major;
  for (int64_t n = major >> 1;; --n) {
    target.plot(nearX, nearY);
    if (n < 1) break;
    error += 2 * minor;
    target.plot(farX, farY);
    nearX += majorX;
    nearY += majorY;
    farX -= majorX;
    farY -= majorY;
    if (error > 0) {
      nearX += minorX;
      nearY += minorY;
      farX -= minorX;
      farY -= minorY;
      error -= 2 * major;
    }
  }
  // With an odd major, the two walks stop one pixel apart, and this plots the remaining far pixel.
  if (major & 1) target.plot(farX, farY);
}
