/*
 * Sets the play screen's layout statics in Game from the sizes and frame counts of the loaded
 * images. layoutPlayScreen loads the images when asked, then runs three steps in a fixed order.
 * The panel-and-field step sets Game::s_unitPx and s_panelY, which the paddle-and-ball step and
 * pixelsOf then read. The animation step builds the effect and cell animation tables from the
 * lengths of the frame sets.
 */
#include "zelvar/gameplay/PlayLayout.h"

#include <algorithm>

#include "gamelib/FixedPoint.h"
#include "gamelib/ScreenCanvas.h"
#include "zelvar/application/Game.h"
#include "zelvar/gameplay/PlayImages.h"
#include "zelvar/gameplay/PlayMath.h"

namespace zelvar {

namespace {

using tqm::gamelib::fpCosDeg;
using tqm::gamelib::fpDiv;
using tqm::gamelib::fpFromInt;
using tqm::gamelib::fpMul;
using tqm::gamelib::ScreenCanvas;
using I = PlayImages;

constexpr int32_t kFieldColumns = 10;
constexpr int32_t kProbeDegrees = 55;
constexpr int32_t kGlueSplashFrames = 3;
constexpr int32_t kGlueSplashSpan = 10;
// Steps per full pass of the ping-pong cell kinds 2..6.
constexpr int32_t kCellAnimSpans[] = {12, 16, 20, 24, 28};
constexpr int32_t kOtherAnimTicks[] = {1, 2, 2, 2, 2};

// Copies the listed values, in order, into a new DintArray of the same length.
DPtr<DintArray> intsOf(std::initializer_list<int32_t> values) {
  DPtr<DintArray> array = new DintArray(static_cast<int32_t>(values.size()));
  int32_t i = 0;
  for (int32_t v : values) array[i++] = v;
  return array;
}

int32_t countOf(DPtr<DObjectArrayOf<GameImage>> set) { return set->length; }

void layOutPanelAndField() {
  const int32_t screenWidth = ScreenCanvas::s_screenWidth;
  const int32_t unit = Game::s_solidBlockImage->width;
  Game::s_unitPx = unit;
  DPtr<GameImage> panel = Game::s_panelImage;
  const int32_t panelWidth = panel ? panel->width : 0;
  const int32_t panelHeight = panel ? panel->height : 0;
  // A panel wider than the screen is aligned to the right edge: a 300 px panel on a 240 px screen
  // gets x = -60. Otherwise the panel is centred.
  Game::s_panelX = screenWidth < panelWidth ? screenWidth - panelWidth
                                                  : (screenWidth - panelWidth) / 2;
  Game::s_panelY = ScreenCanvas::s_screenHeight - panelHeight;
  // The ten-column field is centred. A 240 px screen with 20 px cells gives fieldX = 20, and
  // s_fieldRight below becomes 220.
  Game::s_fieldX = (screenWidth - kFieldColumns * unit) >> 1;
  Game::s_fieldY = unit / 2;
  DPtr<DObjectArrayOf<DImage>> walls = I::s_wallStrips;
  const int32_t sideWidth = walls && walls[kSideWall] ? walls[kSideWall]->getWidth() : 0;
  Game::s_wallLeftX = Game::s_fieldX - sideWidth;
  // When the side wall reaches the screen's left edge, there is no room for the outer wall, so its
  // strip is dropped. For example, fieldX 20 with a 20 px side wall gives wallLeftX 0.
  if (Game::s_wallLeftX < 1 && walls) walls[kOuterWall] = nullptr;
  Game::s_fieldRight = Game::s_fieldX + kFieldColumns * unit;
}

void layOutPaddleAndBall() {
  const int32_t unit = Game::s_unitPx;
  // Pixels become cell units by dividing by the cell size. The paddle top sits one and a quarter
  // cells above the panel: panelY 300 and unit 20 give 275 px, which is 13.75 cells. The net is
  // 2/5 of a cell below it, and the bonus floor one cell below.
  Game::s_paddleY = fpDiv(Game::s_panelY - unit / 4 - unit, unit);
  Game::s_netY = Game::s_paddleY + fpDiv(2, 5);
  Game::s_bonusFloorY = Game::s_paddleY + fpFromInt(1);
  const int32_t ballWidth = DPtr<FrameSet>(Game::s_ballFrames[kBallNormal])[0]->width;
  // The radius is half the plain ball frame's width less one pixel, in cells. A 9 px ball with 20
  // px cells gives 4/20 = 0.2 cell, and the limit below sits one diameter above the paddle top.
  const int32_t r = fpDiv((ballWidth - 1) / 2, unit);
  Game::s_ballRadius = r;
  Game::s_ballRadiusPx = pixelsOf(r);
  Game::s_ballProbeOffset = fpMul(fpCosDeg(kProbeDegrees), r);
  Game::s_ballLimitY = Game::s_paddleY - 2 * r;
  Game::s_ballDiameter = Game::s_paddleY - Game::s_ballLimitY;
  DPtr<DintArray> widths = new DintArray(3);
  // Only the first three paddle frames give widths, each being the frame's width plus one pixel,
  // in cells.
  for (int32_t i = 0; i < widths->length; ++i)
    widths[i] = fpDiv(fpFromInt(Game::s_paddleFrames[i]->width + 1), fpFromInt(unit));
  Game::s_paddleWidths = widths;
}

void layOutAnimationTables() {
  Game::s_sharedAnimPeriod = 1;
  Game::s_sharedAnimFrameCount = countOf(Game::s_gluePaddleFrames[0]);
  const int32_t flash = countOf(Game::s_teleportFxFrames);
  // The teleport flash runs about two and a half times through its frames: 4 frames give 3*4 - 2 =
  // 10 steps.
  const int32_t flashFrames = 3 * flash - flash / 2;
  Game::s_effectFrameCounts =
      intsOf({countOf(Game::s_explosionFrames), countOf(Game::s_blockBreakFrames),
              countOf(Game::s_iceBreakFrames), kGlueSplashFrames, flashFrames, flashFrames});
  // Ticks per frame follow the same order as the counts. The glue splash gets 10 / 3 = 3.
  Game::s_effectFrameTicks = intsOf({3, 2, 2, kGlueSplashSpan / kGlueSplashFrames, 2, 2});
  // The order here matches the positions cellImage in the painters reads from
  // Game::s_kindAnimFrames: 0..3 for the block sets, 4 for frozen, 5 for bomb and 9 for growth.
  Game::s_animFrameCounts = intsOf(
      {countOf(Game::s_blockFrames[0]), countOf(Game::s_blockFrames[1]), countOf(Game::s_blockFrames[2]),
       countOf(Game::s_blockFrames[3]), countOf(Game::s_frozenFrames), countOf(Game::s_bombFrames),
       countOf(Game::s_sensorFrames[0]), countOf(Game::s_sensorFrames[1]),
       countOf(Game::s_sensorFrames[2]), countOf(Game::s_growthFrames)});
  // The first five sets spread their span over their frames; a span of 12 over 4 frames gives 3
  // ticks each.
  DPtr<DintArray> ticks = new DintArray(Game::s_animFrameCounts->length);
  // A set longer than its span would get 0 steps per frame and never move on: at least 1.
  for (int32_t k = 0; k < 5; ++k)
    ticks[k] = std::max(1, kCellAnimSpans[k] / Game::s_animFrameCounts[k]);
  // The last five sets take fixed ticks from kOtherAnimTicks, which has exactly the five entries
  // past the spans.
  for (int32_t k = 5; k < ticks->length; ++k) ticks[k] = kOtherAnimTicks[k - 5];
  Game::s_animFrameTicks = ticks;
}

}  // namespace

void layoutPlayScreen(bool imagesLoaded) {
  // Images must be loaded before the steps below read their widths and frame counts.
  if (!imagesLoaded) loadPlayImages();
  layOutPanelAndField();
  layOutPaddleAndBall();
  layOutAnimationTables();
  Game::s_playLayoutDone = true;
}

}  // namespace zelvar
