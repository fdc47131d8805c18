#pragma once
// A busy moment of play for pictures of the panel and the level box: a seven-digit score, a speed
// level, two timed bonuses and the ready hint, the panel centred at the bottom of the screen.
#include <cstdint>

#include "gamelib/ImageManager.h"
#include "zelvar/application/Game.h"
#include "zelvar/gameplay/TimedBonuses.h"
#include "zelvar/menus/HudPanel.h"

namespace zelvar::test {

// False where the data has no panel picture.
inline bool stageHudScene(int32_t screenWidth, int32_t screenHeight) {
  Game::s_panelPack = new tqm::gamelib::ImageManager(u"img/panel.pack");
  ensureHudImages(false);
  if (!Game::s_panelImage) return false;
  Game::s_panelX = (screenWidth - Game::s_panelImage->width) / 2;
  Game::s_panelY = screenHeight - Game::s_panelImage->height;
  Game::s_score = 1234567;
  Game::s_speedLevel = 2;
  Game::s_processTick = 42;
  Game::s_gameState = 1;
  startTimedBonus(kTimedAuto);
  startTimedBonus(kTimedClock);
  Game::s_readyHint = true;
  return true;
}

}  // namespace zelvar::test
