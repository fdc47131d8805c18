// Play and the menu screens reach each other and the application through seams, so that each
// can be tested alone; the game joins them here before the first screen loads.
#include "zelvar/application/GameParts.h"

#include "gamelib/GameLib.h"
#include "gamelib/ScreenCanvas.h"
#include "zelvar/application/LanguageTexts.h"
#include "zelvar/gameplay/Particles.h"
#include "zelvar/gameplay/PlaySeams.h"
#include "zelvar/menus/GameMenu.h"
#include "zelvar/menus/HighScores.h"
#include "zelvar/menus/HudPanel.h"
#include "zelvar/menus/MenuStatics.h"

namespace zelvar {

namespace {

int32_t levelsOfCurrentList() {
  return Game::s_levelMenu ? Game::s_levelMenu->itemCount() : 0;
}

void pauseCurrentScreen() {
  if (Game::s_instance) Game::s_instance->interrupt();
}

}  // namespace

void connectGameParts() {
  MenuStatics::s_reloadLanguage = &Game::reloadLanguage;
  tqm::gamelib::ScreenCanvas::s_spawnParticles = &spawnParticles;
  PlaySeams::isHighScore = &isHighScore;
  PlaySeams::levelCount = &levelsOfCurrentList;
  PlaySeams::ensureHudImages = &ensureHudImages;
  PlaySeams::releaseHudImages = &releaseHudImages;
  PlaySeams::paintLevelInfo = &paintLevelInfo;
  PlaySeams::repaintNow = &tqm::gamelib::GameLib::repaintNow;
  PlaySeams::pauseScreen = &pauseCurrentScreen;
}

}  // namespace zelvar
