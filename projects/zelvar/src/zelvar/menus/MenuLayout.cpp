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

struct LayoutTables {
  int32_t anchors[6][2];
  int32_t frameCorners[2][2];
  int32_t textCorners[2][2];
  int32_t titleFromRight;  // title centre x = screen width - this
  int32_t titleY;
  int32_t softKeyLabelX;  // 0: the defaults (40 and -39)
  int32_t softKeyLabelY;
};

constexpr LayoutTables kOtherTables = {
    {{23, 15}, {59, 20}, {-163, 5}, {-35, 8}, {0, -136}, {-138, -73}},
    {{28, 24}, {-35, -52}},
    {{32, 50}, {-38, -64}},
    108,
    22,
    0,
    0};

constexpr LayoutTables tablesFor(int32_t layoutClass) {
  switch (layoutClass) {
    case 176:
      return {{{12, 17}, {31, 22}, {-119, 10}, {-22, 0}, {0, -97}, {-106, -58}},
              {{15, 22}, {-20, -40}},
              {{24, 40}, {-23, -55}},
              71,
              23,
              0,
              0};
    case 208:
      return {{{10, 17}, {44, 22}, {-138, 7}, {-10, 14}, {-12, -97}, {-114, -50}},
              {{15, 22}, {-10, -30}},
              {{21, 46}, {-14, -40}},
              84,
              25,
              0,
              0};
    case 352:
    case 420:
      return {{{26, 25}, {64, 34}, {-236, 10}, {-40, -10}, {0, -185}, {-210, -105}},
              {{32, 35}, {-35, -70}},
              {{40, 60}, {-40, -80}},
              142,
              37,
              80,
              -16};
    case 480:
      return {{{30, 30}, {102, 40}, {-289, 10}, {-36, 20}, {-10, -240}, {-255, -132}},
              {{45, 50}, {-45, -90}},
              {{55, 90}, {-55, -115}},
              180,
              45,
              80,
              -16};
    default: return kOtherTables;
  }
}

template <size_t N>
DPtr<DintArray2d> pairs(const int32_t (&rows)[N][2]) {
  DPtr<DintArray2d> table = new DintArray2d(N);
  for (size_t i = 0; i < N; ++i)
    table[static_cast<int32_t>(i)] = new DintArray(2, 0, rows[i][0], rows[i][1]);
  return table;
}

// Copies of a frame laid side by side until they cover `span`; a frame without width is one
// tile, since no count of it covers anything.
int32_t tilesCovering(int32_t span, int32_t tileWidth, int32_t count) {
  if (tileWidth <= 0) return count;
  while (span - tileWidth * count > 0) ++count;
  return count;
}

void layOutFramed(int32_t width, int32_t height) {
  S::s_frameImageX = new DintArray(kFrameImageSlots);
  S::s_frameImageY = new DintArray(kFrameImageSlots);
  for (int32_t i = 0; i < kFrameImageSlots; ++i) {
    const bool fromRight = i == 2 || i == 3 || i == 5;
    const bool fromBottom = i >= 4;
    S::s_frameImageX[i] = Game::s_menuLayout1[i][0] + (fromRight ? width : 0);
    S::s_frameImageY[i] = Game::s_menuLayout1[i][1] + (fromBottom ? height : 0);
  }
  const int32_t tileWidth = S::s_frameImages[1]->width;
  S::s_frameTileCount =
      tilesCovering(S::s_frameImageX[2] - S::s_frameImageX[1], tileWidth, S::s_frameTileCount);

  const DPtr<DintArray2d>& frame = Game::s_menuLayout2;
  Game::s_menuFrameInts[0] = frame[0][0];
  Game::s_menuFrameInts[1] = frame[0][1];
  Game::s_menuFrameInts[2] = frame[1][0] - frame[0][0] + width;
  Game::s_menuFrameInts[3] = frame[1][1] - frame[0][1] + height;

  const DPtr<DintArray2d>& text = Game::s_menuLayout3;
  Game::s_frameMetrics[0] = text[0][0];
  Game::s_frameMetrics[1] = text[0][1];
  Game::s_frameMetrics[2] = text[1][0] - text[0][0] + width;
  Game::s_frameMetrics[3] = height - text[0][1] + text[1][1];
}

// Without decoration the frame keeps the right margin on top as well; the top-left corner row
// and the text corners are not used.
void layOutPlain(int32_t width, int32_t height) {
  const int32_t right = Game::s_menuLayout2[1][0];
  const int32_t bottom = Game::s_menuLayout2[1][1];
  const int32_t x = -right;
  const int32_t y = -right;
  const int32_t frameWidth = right - x + width;
  const int32_t frameHeight = height - y + bottom;
  Game::s_menuFrameInts[0] = x;
  Game::s_menuFrameInts[1] = y;
  Game::s_menuFrameInts[2] = frameWidth;
  Game::s_menuFrameInts[3] = frameHeight;
  Game::s_frameMetrics[0] = x + 8;
  Game::s_frameMetrics[1] = y + 24;
  Game::s_frameMetrics[2] = frameWidth - 16;
  Game::s_frameMetrics[3] = frameHeight - 32;
}

}  // namespace

void setMenuLayoutTables(int32_t layoutClass, int32_t screenWidth) {
  const LayoutTables tables = tablesFor(layoutClass);
  Game::s_menuLayout1 = pairs(tables.anchors);
  Game::s_menuLayout2 = pairs(tables.frameCorners);
  Game::s_menuLayout3 = pairs(tables.textCorners);
  Game::s_menuLayout4 = new DintArray(2, 0, screenWidth - tables.titleFromRight, tables.titleY);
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
  S::s_menuFocusY = S::s_itemImages[0]->height + (height >> 1) - S::s_menuFocusLift;
  if (S::s_frameImages)
    layOutFramed(width, height);
  else
    layOutPlain(width, height);
  S::s_ledLowerY = S::s_itemImages[0]->height - S::s_ledNoneFrames[2]->height;
}

void shiftMenuLayoutForExit(int32_t headerHeight) {
  Game::s_menuLayout2[0][1] += headerHeight;
  for (int32_t row = 0; row < 4; ++row) Game::s_menuLayout1[row][1] += headerHeight;
  Game::s_menuLayout3[0][1] += headerHeight;
  Game::s_menuLayout4[1] += headerHeight;
  layoutMenuScreens(true);
}

}  // namespace zelvar
