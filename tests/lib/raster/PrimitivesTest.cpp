/*
 * Tests the surface's line, rectangle, span, triangle and pie drawing by painting white into a
 * zeroed RGB565 image and comparing the result as rows of text. The helper paint builds the image,
 * wraps it as a surface, runs the drawing callback and reads the rows back through painted. Later
 * tests check that far-off line end points are clipped onto the ideal line, and which pixel
 * formats a solid colour reaches.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TestImage.h"
#include "raster/RasterSurface.h"

namespace {

// White as 0xRRGGBB. In RGB565 it becomes 0xFFFF, the only value that painted marks as '#'.
constexpr uint32_t kInk = 0xFFFFFF;

// The painted pixels of an RGB565 image as rows of '#' and '.'.
std::vector<std::string> painted(const TestImage& image) {
  std::vector<std::string> rows;
  for (int y = 0; y < image.desc().height; ++y) {
    std::string row;
    // Only an exact 0xFFFF counts as painted, so a pixel that got any other value shows as '.'.
    for (int x = 0; x < image.desc().width; ++x) row += image.get(x, y) == 0xFFFF ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> paint(int width, int height,
                               const std::function<void(RasterSurface&)>& draw) {
  TestImage image(RasterFormat::Rgb565, width, height);
  // The TestImage constructor fills its memory with 0xA5, so without this every pixel would read
  // 0xA5A5.
  image.fill(0);
  RasterSurface surface = image.wrap();
  draw(surface);
  return painted(image);
}

using Rows = std::vector<std::string>;

// A line covers max(|dx|, |dy|) + 1 pixels and looks the same in either direction. For example,
// (0,0) to (3,1) steps four columns and changes row halfway.
TEST(PrimitivesTest, LinesCoverMajorPlusOnePixelsFromBothEnds) {
  EXPECT_EQ(paint(4, 2, [](RasterSurface& s) { s.drawLine({0, 0}, {3, 1}, kInk); }),
            (Rows{"##..", "..##"}));
  EXPECT_EQ(paint(4, 2, [](RasterSurface& s) { s.drawLine({3, 1}, {0, 0}, kInk); }),
            (Rows{"##..", "..##"}));
  EXPECT_EQ(paint(2, 4, [](RasterSurface& s) { s.drawLine({0, 0}, {1, 3}, kInk); }),
            (Rows{"#.", "#.", ".#", ".#"}));
  EXPECT_EQ(paint(5, 3, [](RasterSurface& s) { s.drawLine({0, 0}, {4, 2}, kInk); }),
            (Rows{"##...", "..#..", "...##"}));
  EXPECT_EQ(paint(3, 3, [](RasterSurface& s) { s.drawLine({2, 0}, {0, 2}, kInk); }),
            (Rows{"..#", ".#.", "#.."}));
  EXPECT_EQ(paint(4, 1, [](RasterSurface& s) { s.drawLine({3, 0}, {1, 0}, kInk); }),
            (Rows{".###"}));
  EXPECT_EQ(paint(1, 3, [](RasterSurface& s) { s.drawLine({0, 2}, {0, 1}, kInk); }),
            (Rows{".", "#", "#"}));
}

TEST(PrimitivesTest, RectanglesAndSpans) {
  // An outline of zero size still paints its one corner pixel, while a fill of zero size paints
  // nothing.
  EXPECT_EQ(paint(3, 2, [](RasterSurface& s) { s.drawRect({0, 0, 0, 0}, kInk); }),
            (Rows{"#..", "..."}));
  EXPECT_EQ(paint(3, 2, [](RasterSurface& s) { s.fillRect({0, 0, 0, 0}, kInk); }),
            (Rows{"...", "..."}));
  // The outline spans x to x + width and y to y + height inclusive, so {1,1,3,2} covers columns 1
  // to 4 and rows 1 to 3.
  EXPECT_EQ(paint(5, 4, [](RasterSurface& s) { s.drawRect({1, 1, 3, 2}, kInk); }),
            (Rows{".....", ".####", ".#..#", ".####"}));
  // A fill stops before x + width and y + height: columns -1 to 1 clip to 0 and 1, and rows 1 to 9
  // clip to 1 and 2.
  EXPECT_EQ(paint(5, 3, [](RasterSurface& s) { s.fillRect({-1, 1, 3, 9}, kInk); }),
            (Rows{".....", "##...", "##..."}));
  // A span covers from its first x up to, but not including, its second x. Reversed ends paint
  // nothing.
  EXPECT_EQ(paint(5, 1, [](RasterSurface& s) { s.fillSpan(1, 4, 0, kInk); }), (Rows{".###."}));
  EXPECT_EQ(paint(5, 1, [](RasterSurface& s) { s.fillSpan(4, 1, 0, kInk); }), (Rows{"....."}));
  EXPECT_EQ(paint(5, 2,
                  [](RasterSurface& s) {
                    // The clip spans columns 1 to 3, and end points at the int limits must still
                    // clip to exactly those columns.
                    s.setClip({1, 0, 3, 2});
                    s.drawHLine({INT_MIN, 1}, {INT_MAX, 1}, kInk);
                  }),
            (Rows{".....", ".###."}));
}

TEST(PrimitivesTest, TrianglesLeaveTheBottomRowAndRightEndsUnpainted) {
  // The first row covers columns 0 to 3 and not 4, and the row at y = 4 stays empty.
  EXPECT_EQ(paint(5, 5, [](RasterSurface& s) { s.fillTriangle({0, 0}, {4, 0}, {0, 4}, kInk); }),
            (Rows{"####.", "###..", "##...", "#....", "....."}));
  // Points in another order paint the same spans.
  EXPECT_EQ(paint(5, 5, [](RasterSurface& s) { s.fillTriangle({0, 4}, {0, 0}, {4, 0}, kInk); }),
            (Rows{"####.", "###..", "##...", "#....", "....."}));
  // All three points lie on one row, so the triangle has no height and paints nothing.
  EXPECT_EQ(paint(5, 3, [](RasterSurface& s) { s.fillTriangle({0, 1}, {4, 1}, {2, 1}, kInk); }),
            (Rows{".....", ".....", "....."}));
  // Middle point left of the long edge: the upper edge bounds the left side.
  EXPECT_EQ(paint(5, 5, [](RasterSurface& s) { s.fillTriangle({4, 0}, {0, 2}, {4, 4}, kInk); }),
            (Rows{".....", "..##.", "####.", "..##.", "....."}));
}

TEST(PrimitivesTest, PiesSweepWholeDegreeTriangles) {
  // Fills around the centre (4,4) with radius (4,4), from start degrees through arc degrees. A
  // positive arc turns upward on screen because y grows downward.
  const auto pie = [](int start, int arc) {
    return paint(9, 9, [=](RasterSurface& s) { s.fillPie({4, 4}, {4, 4}, start, arc, kInk); });
  };
  const Rows quarterUp = pie(0, 90);
  EXPECT_EQ(quarterUp[2][6], '#');  // up and right of the centre
  EXPECT_EQ(quarterUp[6][6], '.');
  const Rows quarterDown = pie(0, -90);
  EXPECT_EQ(quarterDown[5][6], '#');  // clockwise: down and right
  EXPECT_EQ(quarterDown[2][6], '.');
  // A zero arc paints nothing whatever its start, not even the centre row.
  EXPECT_EQ(pie(0, 0), pie(45, 0));
  EXPECT_EQ(pie(0, 0)[4], ".........");

  // A full turn must equal 360 one-degree triangles from the centre to points at radius 4. The
  // radius is scaled by cos and by -sin of the angle in radians and then truncated toward zero.
  const Rows whole = pie(0, 360);
  EXPECT_EQ(whole, paint(9, 9, [](RasterSurface& s) {
              for (int a = 0; a < 360; ++a) {
                const auto at = [](int degrees) {
                  const float r = static_cast<float>(degrees) * 0.017453292f;
                  return RasterPoint{4 + static_cast<int>(std::cos(r) * 4.0f),
                                     4 + static_cast<int>(-std::sin(r) * 4.0f)};
                };
                s.fillTriangle({4, 4}, at(a + 1), at(a), kInk);
              }
            }));
  // An arc of INT_MIN must take no more work than one clockwise turn and give the same pixels.
  EXPECT_EQ(pie(0, INT_MIN), pie(0, -360));  // bounded work: one turn is everything
}

// Clipping works in 64 bits (and wider for the products), so far-away end points still land on
// the clip edge where the line crosses it.
TEST(PrimitivesTest, ClippedLinesStayOnTheLine) {
  struct Case {
    RasterPoint a;
    RasterPoint b;
  };
  const Case cases[] = {
      {{-100000, -50000}, {100000, 50001}},
      {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}},
      {{INT_MIN + 64, INT_MAX}, {INT_MAX, INT_MIN + 64}},  // y = 63 - x
      {{-70000, 10}, {70000, 50}},
      {{20, -90000}, {40, 90000}},
  };
  for (const Case& c : cases) {
    // The image has 4 bytes of padding per row and 32 guard bytes on each side, so a stray write
    // outside the pixels changes memory that the final comparison checks.
    TestImage image(RasterFormat::Rgb565, 64, 64, 4, 32);
    image.fill(0);
    const TestImage blank = image;
    RasterSurface surface = image.wrap();
    surface.drawLine(c.a, c.b, kInk);
    // Kept in double because INT_MAX - INT_MIN does not fit in an int.
    const double dx = double(c.b.x) - c.a.x;
    const double dy = double(c.b.y) - c.a.y;
    int count = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        if (image.get(x, y) != 0xFFFF) continue;
        ++count;
        // Distance from the ideal line along the minor axis: clipped end points are truncated
        // onto the clip edge, so up to one pixel plus the half pixel of the stepping.
        const double cross = std::abs((x - double(c.a.x)) * dy - (y - double(c.a.y)) * dx);
        EXPECT_LE(cross / std::max(std::abs(dx), std::abs(dy)), 1.5)
            << c.a.x << "," << c.a.y << " at " << x << "," << y;
        // Each painted pixel is cleared after its check, so at the end the whole memory must match
        // the blank copy. This proves nothing was written in the padding or the guard bytes.
        image.set(x, y, 0);
      }
    }
    // Every case crosses most of the 64 x 64 image, so a clipped line must still leave at least 60
    // pixels.
    EXPECT_GE(count, 60) << c.a.x << "," << c.a.y;
    EXPECT_EQ(image.memory(), blank.memory());
  }
}

TEST(PrimitivesTest, SolidColoursPerFormat) {
  struct Case {
    int format;
    uint32_t expected;
  };
  // Rgb565 drops the alpha, so 0x80FF00FF becomes 0xF81F. Argb8888 keeps the colour as given. The
  // other formats here receive 0, which replaces the 0xA5 fill.
  const Case cases[] = {
      {RasterFormat::Rgb565, 0xF81F},   {RasterFormat::Argb8888, 0x80FF00FF},
      {RasterFormat::Alpha8, 0},        {RasterFormat::Index8, 0},
      {RasterFormat::Rgba8888, 0},      {RasterFormat::Rgb565Swapped, 0},
  };
  for (const Case& c : cases) {
    TestImage image(c.format, 2, 2, 1, 4);
    RasterSurface surface = image.wrap();
    surface.fillRect({0, 0, 2, 2}, 0x80FF00FF);
    EXPECT_EQ(image.get(1, 1), c.expected) << c.format;
  }
  // Bgr24 is left at its 0xA5 fill by a fill, a line and a triangle, even though writing colour 0
  // would have changed it.
  TestImage bgr(RasterFormat::Bgr24, 2, 2);
  const TestImage untouched = bgr;
  RasterSurface surface = bgr.wrap();
  surface.fillRect({0, 0, 2, 2}, 0);
  surface.drawLine({0, 0}, {1, 1}, 0);
  surface.fillTriangle({0, 0}, {2, 0}, {0, 2}, 0);
  EXPECT_EQ(bgr.memory(), untouched.memory());
}

}  // namespace
