#pragma once
// Points and rectangles in pixel coordinates.

struct RasterPoint {
  int x = 0;
  int y = 0;
};

struct RasterRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The part of a inside b; an empty result has width and height 0 and keeps a clipped x and y.
RasterRect rasterIntersect(const RasterRect& a, const RasterRect& b);
bool rasterRectEquals(const RasterRect& a, const RasterRect& b);
