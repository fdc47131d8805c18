/*
 * Copies the layout class of the current logical screen size into the game's statics: HUD
 * positions and the pause rectangle by logical height, the menu tables through
 * setMenuLayoutTables, and the loading bar's segments by logical width. A height without its own
 * row leaves the HUD statics as they already are.
 */
#include "zelvar/application/ScreenLayout.h"

#include "gamelib/GameLib.h"
#include "gamelib/ScreenCanvas.h"
#include "zelvar/application/Game.h"
#include "zelvar/application/ResolutionClasses.h"
#include "zelvar/menus/MenuLayout.h"

namespace zelvar {

namespace {

using tqm::gamelib::GameLib;
using tqm::gamelib::ScreenCanvas;

void set(const DPtr<DintArray>& pair, Point point) {
  pair[0] = point.x;
  pair[1] = point.y;
}

bool hasHeightRow(int32_t height) {
  return height == 176 || height == 208 || height == 352 || height == 420 || height == 480;
}

bool hasLevelInfoRow(int32_t height) { return height == 352 || height == 420 || height == 480; }

void applyHeightRow(int32_t height) {
  const HudClass hud = hudClass(height);
  set(Game::s_hudLayout1, hud.autoLed);
  set(Game::s_hudLayout2, hud.timeLed);
  set(Game::s_hudLayout3, hud.score);
  set(Game::s_hudLayout4, hud.speedLed);
  for (int32_t i = 0; i < 4; ++i) Game::s_pauseButtonRect[i] = hud.pauseRect[i];
  // Only heights 352, 420 and 480 carry level digit positions; other heights keep the statics'
  // level-info values.
  if (!hasLevelInfoRow(height)) return;
  set(Game::s_levelInfoLayout1[0], hud.levelDigits[0]);
  set(Game::s_levelInfoLayout1[1], hud.levelDigits[1]);
  // The level-info width comes from the menu class looked up by the height, where 420 shares the
  // 352 row.
  Game::s_levelInfoLayout2 = menuClass(height).levelInfoWidth;
}

void applyProgressBar(int32_t width) {
  const ProgressBarLayout bar = progressBarLayout(width);
  Game::s_progressFirstX = bar.firstX;
  Game::s_progressStepX = bar.stepX;
  // segY[0] is not copied: every layout keeps 0 there.
  Game::s_progressSegY[1] = bar.segY[1];
  Game::s_progressSegY[2] = bar.segY[2];
}

}  // namespace

void applyScreenLayout() {
  if (hasHeightRow(GameLib::s_logicalHeight)) applyHeightRow(GameLib::s_logicalHeight);
  setMenuLayoutTables(GameLib::s_logicalWidth, ScreenCanvas::s_screenWidth);
  applyProgressBar(GameLib::s_logicalWidth);
}

}  // namespace zelvar
