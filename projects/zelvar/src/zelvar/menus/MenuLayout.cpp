/*
 * Turns a layout class's constant tables into Game's int arrays, then derives the menu positions
 * from them and the screen size. The results are the focus line, the frame decoration slots and
 * tile count, the frame rectangle (s_menuFrameInts), the text rectangle (s_frameMetrics) and the
 * lower LED offset. setMenuLayoutTables must come before layoutMenuScreens. shiftMenuLayoutForExit
 * edits the same tables in place and runs the layout again.
 */
#include "zelvar/menus/MenuLayout.h"

#include <initializer_list>

#include "gamelib/ScreenCanvas.h"
#include "zelvar/application/Game.h"
#include "zelvar/application/ResolutionClasses.h"
#include "zelvar/menus/MenuImages.h"
#include "zelvar/menus/MenuStatics.h"
#include "zelvar/menus/ScreenFrame.h"

namespace zelvar {

namespace {

using tqm::gamelib::ScreenCanvas;
using S = MenuStatics;

// Each Point becomes its own two-entry array, so later shifts can change one row.
template <size_t N>
DPtr<DintArray2d> pairs(const Point (&rows)[N]) {
  DPtr<DintArray2d> table = new DintArray2d(N);
  for (size_t i = 0; i < N; ++i)
    table[static_cast<int32_t>(i)] = new DintArray(2, 0, rows[i].x, rows[i].y);
  return table;
}

// Copies of a frame laid side by side until they cover `span`; a frame without width is one
// tile, since no count of it covers anything.
int32_t tilesCovering(int32_t span, int32_t tileWidth, int32_t count) {
  // A width of zero or less leaves the count as it is.
  if (tileWidth <= 0) return count;
  while (span - tileWidth * count > 0) ++count;
  return count;
}

void layOutFramed(int32_t width, int32_t height) {
  S::s_frameImageX = new DintArray(kFrameImageSlots);
  S::s_frameImageY = new DintArray(kFrameImageSlots);
  for (int32_t i = 0; i < kFrameImageSlots; ++i) {
    // Slots anchored to the right or bottom are offsets from that edge: -20 from the right on a
    // 240-wide screen gives 220.
    S::s_frameImageX[i] = Game::s_menuLayout1[i][0] + (decorationFromRight(i) ? width : 0);
    S::s_frameImageY[i] = Game::s_menuLayout1[i][1] + (decorationFromBottom(i) ? height : 0);
  }
  // Tiles of frame piece 1 fill the gap between slot 1 and slot 2.
  const int32_t tileWidth = S::s_frameImages[1]->width;
  S::s_frameTileCount =
      tilesCovering(S::s_frameImageX[2] - S::s_frameImageX[1], tileWidth, S::s_frameTileCount);

  const DPtr<DintArray2d>& frame = Game::s_menuLayout2;
  Game::s_menuFrameInts[0] = frame[0][0];
  Game::s_menuFrameInts[1] = frame[0][1];
  // The second corner is an offset from the bottom-right. Corners (4, 10) and (-4, -6) on 240x320
  // give a frame at 4,10 of size 232x304.
  Game::s_menuFrameInts[2] = frame[1][0] - frame[0][0] + width;
  Game::s_menuFrameInts[3] = frame[1][1] - frame[0][1] + height;

  const DPtr<DintArray2d>& text = Game::s_menuLayout3;
  Game::s_frameMetrics[0] = text[0][0];
  Game::s_frameMetrics[1] = text[0][1];
  Game::s_frameMetrics[2] = text[1][0] - text[0][0] + width;
  // Built the same way as the frame: from the top-left offset to the bottom-right offset.
  Game::s_frameMetrics[3] = height - text[0][1] + text[1][1];
}

// Without decoration the frame keeps the right margin on top as well; the top-left corner row
// and the text corners are not used.
void layOutPlain(int32_t width, int32_t height) {
  const int32_t right = Game::s_menuLayout2[1][0];
  const int32_t bottom = Game::s_menuLayout2[1][1];
  // Both margins are the negated right offset: a right offset of -4 gives x = y = 4 and a width of
  // screen width - 8.
  const int32_t x = -right;
  const int32_t y = -right;
  const int32_t frameWidth = right - x + width;
  const int32_t frameHeight = height - y + bottom;
  Game::s_menuFrameInts[0] = x;
  Game::s_menuFrameInts[1] = y;
  Game::s_menuFrameInts[2] = frameWidth;
  Game::s_menuFrameInts[3] = frameHeight;
  // The text sits 8 in from the left and right, 24 below the top and 8 above the bottom.
  Game::s_frameMetrics[0] = x + 8;
  Game::s_frameMetrics[1] = y + 24;
  Game::s_frameMetrics[2] = frameWidth - 16;
  Game::s_frameMetrics[3] = frameHeight - 32;
}

}  // namespace

void setMenuLayoutTables(int32_t layoutClass, int32_t screenWidth) {
  const FrameLayout tables = frameLayout(layoutClass);
  Game::s_menuLayout1 = pairs(tables.anchors);
  Game::s_menuLayout2 = pairs(tables.frameCorners);
  Game::s_menuLayout3 = pairs(tables.textCorners);
  // The title centre's x is measured from the right edge of the screen.
  Game::s_menuLayout4 = new DintArray(2, 0, screenWidth - tables.titleFromRight, tables.titleY);
  // A zero x means the class sets no label positions; the defaults are then used. The right label
  // uses the negated x.
  if (tables.softKeyLabelX != 0) {
    Game::s_frameLayout1 = new DintArray(2, 0, tables.softKeyLabelX, tables.softKeyLabelY);
    Game::s_frameLayout2 = new DintArray(2, 0, -tables.softKeyLabelX, tables.softKeyLabelY);
  } else {
    Game::s_frameLayout1 = new DintArray(2, 0, 40, -8);
    Game::s_frameLayout2 = new DintArray(2, 0, -39, -8);
  }
  const MenuClass values = menuClass(layoutClass);
  S::s_menuTextOffset = values.menuTextOffset;
  S::s_ledInset = values.ledInset;
  S::s_ledInnerInset = values.ledInnerInset;
  S::s_ledMiddleGap = values.ledMiddleGap;
  S::s_lineGap = values.lineGap;
  S::s_menuFocusLift = values.focusLift;
}

void layoutMenuScreens(bool imagesLoaded) {
  if (!imagesLoaded) loadMenuImages();
  const int32_t width = ScreenCanvas::s_screenWidth;
  const int32_t height = ScreenCanvas::s_screenHeight;
  // Half the screen height plus one item height, raised by the class's lift.
  S::s_menuFocusY = S::s_itemImages[0]->height + (height >> 1) - S::s_menuFocusLift;
  if (S::s_frameImages)
    layOutFramed(width, height);
  else
    layOutPlain(width, height);
  // Places the lower LED piece so its bottom lines up with the item's bottom.
  S::s_ledLowerY = S::s_itemImages[0]->height - S::s_ledNoneFrames[2]->height;
}

void shiftMenuLayoutForExit(int32_t headerHeight) {
  Game::s_menuLayout2[0][1] += headerHeight;
  // Anchor rows 0 to 3, the top frame corner, the top text corner and the title all move down. A
  // second call moves them again.
  for (int32_t row = 0; row < 4; ++row) Game::s_menuLayout1[row][1] += headerHeight;
  Game::s_menuLayout3[0][1] += headerHeight;
  Game::s_menuLayout4[1] += headerHeight;
  // Passes true, so the images are not loaded again.
  layoutMenuScreens(true);
}

}  // namespace zelvar
