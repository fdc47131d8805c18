/*
 * Checks the menu layout tables against fixed numbers, with the fixture packs and font mounted
 * through MenuScope. Each test sets a screen size, mounts packs with or without the "info" frame
 * decoration, runs layoutMenuScreens and compares the arrays it fills: the frame image positions,
 * the frame and text rectangles, the title centre and the soft-key offsets. The other tests cover
 * the tile count for a frame width, the shift for the exit screen, the rounding of an odd height
 * and one table per data-set resolution.
 */
#include <gtest/gtest.h>

#include <vector>

#include "projects/zelvar/src/zelvar/menus/MenuFixtures.h"
#include "zelvar/application/Game.h"
#include "zelvar/menus/MenuImages.h"
#include "zelvar/menus/MenuLayout.h"
#include "zelvar/menus/MenuStatics.h"

namespace zelvar {
namespace menu_layout_test {

using menus_test::Frame;
using menus_test::MenuScope;
using S = MenuStatics;

// Copies a DintArray into a vector so that EXPECT_EQ can compare whole arrays and print them on
// failure.
std::vector<int32_t> valuesOf(const DPtr<DintArray>& array) {
  return std::vector<int32_t>(array->data, array->data + array->length);
}

// The pack without its frame decoration.
std::vector<Frame> plainMenuPack() {
  std::vector<Frame> frames;
  for (const Frame& f : menus_test::menuPackFrames())
    if (f.name.rfind("info", 0) != 0 || f.name.rfind("infoScroll", 0) == 0) frames.push_back(f);
  return frames;
}

TEST(MenuLayoutTest, FramedLayoutOfAClassNotInTheTable) {
  MenuScope scope(240, 320);
  scope.mount();
  layoutMenuScreens(false);
  EXPECT_TRUE(Game::s_menuImagesLoaded);
  // 160 is half of the 320-pixel height; the odd-height test below expects the same sum at 321.
  EXPECT_EQ(S::s_menuFocusY, 22 + 160);
  EXPECT_EQ(valuesOf(S::s_frameImageX), (std::vector<int32_t>{23, 59, 77, 205, 0, 102}));
  EXPECT_EQ(valuesOf(S::s_frameImageY), (std::vector<int32_t>{15, 20, 5, 8, 184, 258}));
  EXPECT_EQ(valuesOf(Game::s_menuFrameInts), (std::vector<int32_t>{28, 24, 177, 244}));
  EXPECT_EQ(valuesOf(Game::s_frameMetrics), (std::vector<int32_t>{32, 50, 170, 206}));
  EXPECT_EQ(S::s_ledLowerY, 22 - 3);
}

TEST(MenuLayoutTest, PlainLayoutKeepsTheRightMarginOnTop) {
  MenuScope scope(240, 320);
  scope.mountWith(plainMenuPack(), menus_test::gamePackFrames());
  layoutMenuScreens(false);
  // Without the info frames there are no frame images, and the rectangles fall back to the plain
  // margins.
  EXPECT_EQ(S::s_frameImages, nullptr);
  EXPECT_EQ(valuesOf(Game::s_menuFrameInts), (std::vector<int32_t>{35, 35, 170, 233}));
  EXPECT_EQ(valuesOf(Game::s_frameMetrics), (std::vector<int32_t>{43, 59, 154, 201}));
}

// The span from X[1] to X[2] is 18 pixels on this screen.
TEST(MenuLayoutTest, TileCountCoversTheSpanAndNeverShrinks) {
  struct Case {
    int tileWidth;
    int32_t tiles;
  };
  // The count is the 18-pixel span divided by the tile width and rounded up, so a width of 5 needs
  // 4 tiles and a width of 1 needs 18. A zero or negative width gives one tile.
  for (const Case& c :
       {Case{20, 1}, Case{18, 1}, Case{5, 4}, Case{1, 18}, Case{0, 1}, Case{-3, 1}}) {
    SCOPED_TRACE(c.tileWidth);
    MenuScope scope(240, 320);
    // A descriptor cannot hold a width below 1: the frame object is made by hand.
    scope.mountWith(menus_test::menuPackFrames(c.tileWidth > 0 ? c.tileWidth : 8),
                    menus_test::gamePackFrames());
    // Images are loaded before the layout so that the hand-made frame can replace info1 first.
    loadMenuImages();
    if (c.tileWidth <= 0) S::s_frameImages[1] = new GameImage(Game::s_menuPack, 0, 0, c.tileWidth, 6);
    layoutMenuScreens(true);
    EXPECT_EQ(S::s_frameTileCount, c.tiles);
    // A second layout over the same images must give the same count.
    layoutMenuScreens(true);
    EXPECT_EQ(S::s_frameTileCount, c.tiles);
  }
}

TEST(MenuLayoutTest, ExitShiftMovesTheTopDownByTheHeader) {
  MenuScope scope(240, 320);
  scope.mount();
  layoutMenuScreens(false);
  shiftMenuLayoutForExit(30);
  // The top moves down by 30 while the fourth entry shrinks by 30, so the bottom stays put: 50 +
  // 206 = 80 + 176 = 256. The last two frame image Ys do not move.
  EXPECT_EQ(valuesOf(Game::s_frameMetrics), (std::vector<int32_t>{32, 80, 170, 176}));
  EXPECT_EQ(valuesOf(Game::s_menuFrameInts), (std::vector<int32_t>{28, 54, 177, 214}));
  EXPECT_EQ(valuesOf(S::s_frameImageY), (std::vector<int32_t>{45, 50, 35, 38, 184, 258}));
  EXPECT_EQ(Game::s_menuLayout4[1], 22 + 30);
}

TEST(MenuLayoutTest, OddHeightIsHalvedDownwards) {
  // 321 / 2 is 160 in integer division, the same focus as at 320.
  MenuScope scope(240, 321);
  scope.mount();
  layoutMenuScreens(false);
  EXPECT_EQ(S::s_menuFocusY, 22 + 160);
}

// Values a person can check on the rendered screens: frame images, frame and text rectangles,
// title centre and the soft-key label centres, per resolution of the data set.
TEST(MenuLayoutTest, TablesPerResolution) {
  struct Case {
    int width, height, layoutClass;
    std::vector<int32_t> x, y, frame, text, title, leftLabel, rightLabel;
  };
  // Screen sizes can share a class: 320x240 uses class 240 at width 320, and 640x480 uses class
  // 352. The 240x320 row repeats the numbers the untabled test expects.
  const Case cases[] = {
      {240,
       320,
       240,
       {23, 59, 77, 205, 0, 102},
       {15, 20, 5, 8, 184, 258},
       {28, 24, 177, 244},
       {32, 50, 170, 206},
       {132, 22},
       {40, 312},
       {201, 312}},
      {480,
       640,
       480,
       {30, 102, 191, 444, -10, 225},
       {30, 40, 10, 20, 400, 527},
       {45, 50, 390, 500},
       {55, 90, 370, 435},
       {300, 45},
       {80, 624},
       {400, 624}},
      {320,
       240,
       240,
       {23, 59, 157, 285, 0, 182},
       {15, 20, 5, 8, 104, 178},
       {28, 24, 257, 164},
       {32, 50, 250, 126},
       {212, 22},
       {40, 232},
       {281, 232}},
      {640,
       480,
       352,
       {26, 64, 404, 600, 0, 430},
       {25, 34, 10, -10, 295, 402},
       {32, 35, 573, 375},
       {40, 66, 560, 334},
       {498, 37},
       {80, 464},
       {560, 464}},
      {176,
       220,
       176,
       {12, 31, 57, 154, 0, 70},
       {17, 22, 10, 0, 123, 167},
       {15, 22, 141, 158},
       {24, 40, 129, 125},
       {105, 23},
       {40, 212},
       {137, 212}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    MenuScope scope(c.width, c.height);
    scope.mount();
    // The tables for the class are chosen before the layout reads them.
    setMenuLayoutTables(c.layoutClass, c.width);
    layoutMenuScreens(false);
    EXPECT_EQ(valuesOf(S::s_frameImageX), c.x);
    EXPECT_EQ(valuesOf(S::s_frameImageY), c.y);
    EXPECT_EQ(valuesOf(Game::s_menuFrameInts), c.frame);
    EXPECT_EQ(valuesOf(Game::s_frameMetrics), c.text);
    EXPECT_EQ(valuesOf(Game::s_menuLayout4), c.title);
    // The label offsets are kept relative to the screen's bottom and right edges; at 240x320 the
    // expected 312 is 320 plus the stored offset, and 201 is 240 plus its offset.
    EXPECT_EQ((std::vector<int32_t>{Game::s_frameLayout1[0], c.height + Game::s_frameLayout1[1]}),
              c.leftLabel);
    EXPECT_EQ((std::vector<int32_t>{c.width + Game::s_frameLayout2[0],
                                    c.height + Game::s_frameLayout2[1]}),
              c.rightLabel);
  }
}

}  // namespace menu_layout_test
}  // namespace zelvar
