// The steps of the four menu pages: main menu, options, level list and level-set choice.
#include "gamelib/GameLib.h"
#include "gamelib/LangInfo.h"
#include "gamelib/ScreenCanvas.h"
#include "win/lang/DSystem.h"
#include "zelvar/application/AppState.h"
#include "zelvar/application/AppSteps.h"
#include "zelvar/application/Game.h"
#include "zelvar/application/LanguageTexts.h"
#include "zelvar/application/Settings.h"
#include "zelvar/gameplay/GameState.h"
#include "zelvar/gameplay/Particles.h"
#include "zelvar/menus/GameMenu.h"

namespace zelvar {

namespace {

using tqm::gamelib::GameLib;
using tqm::gamelib::LangInfo;
using tqm::gamelib::ScreenCanvas;
using tqm::lang::DSystem;

// The first locked level of the list; -1 when every level is open.
int32_t firstLockedLevel(const DPtr<GameMenu>& list) {
  for (int32_t i = 0; i < list->itemCount(); ++i)
    if (!list->itemOn[i]) return i;
  return -1;
}

void startLevelAfter(int32_t levelIndex) {
  Game::s_levelIndex = levelIndex;
  Game::s_levelStartScore = 0;
  Game::s_score = 0;
  Game::s_soundManager->stop(kMenuSoundType, false);
  selectPlayerKeys();
  Game::s_appState = STATE_PLAYING;
}

// Without a game in progress, play resumes before the first locked level of the chosen list:
// GS_NEW_GAME advances the level index by one.
void continueGame() {
  if (Game::s_gameState == GS_NEW_GAME) {
    if (Game::s_worldIndex >= 0) {
      Game::s_firstLevelSet = true;
      Game::s_levelMenu = Game::s_packLevelMenus[Game::s_worldIndex];
    } else {
      Game::s_levelMenu = Game::s_firstLevelSet ? Game::s_levelMenuA : Game::s_levelMenuB;
    }
    const int32_t locked = firstLockedLevel(Game::s_levelMenu);
    if (locked < 0) return;
    startLevelAfter(locked - 2);
    Game::s_returnState = STATE_MAIN_MENU;
    return;
  }
  Game::s_soundManager->stop(kMenuSoundType, false);
  Game::s_soundManager->resume(kPlaySoundType, false);
  Game::s_appState = STATE_PLAYING;
  selectPlayerKeys();
  Game::s_backgroundAnimOn = !Game::s_clockBonusOn;
  // The time spent in the menu is not caught up.
  GameLib::s_stepClock = DSystem::currentTimeMillis(0);
}

void goTo(int32_t state, int32_t returnState) {
  Game::s_appState = state;
  Game::s_returnState = returnState;
}

void newGame(Game& game) {
  // A main menu cut short by missing texts has no continue item and so no game in progress.
  const bool inProgress = Game::s_mainMenu->itemCount() > kCommandContinue &&
                          Game::s_mainMenu->itemOn[kCommandContinue];
  if (inProgress && game.m_newGameAnswer != 1 && Game::s_gameState != GS_NEW_GAME) {
    goTo(STATE_CONFIRM_NEW_GAME, STATE_MAIN_MENU);
    return;
  }
  if (inProgress) Game::s_gameState = GS_NEW_GAME;
  goTo(STATE_WORLD_SELECT, STATE_PLAYING);
}

void runMainMenuCommand(Game& game, int32_t command) {
  switch (command) {
    case kCommandNewGame: newGame(game); break;
    case kCommandContinue: continueGame(); break;
    case kCommandOptions: goTo(STATE_OPTIONS, STATE_MAIN_MENU); break;
    case kCommandHighScores: goTo(STATE_HIGH_SCORES, STATE_MAIN_MENU); break;
    case kCommandHelp: goTo(STATE_HELP, STATE_MAIN_MENU); break;
    case kCommandAbout: goTo(STATE_ABOUT, STATE_MAIN_MENU); break;
    case kCommandWebSite: Game::s_appState = STATE_CONFIRM_WEB; break;
    case kCommandExit: goTo(STATE_CONFIRM_EXIT, STATE_MAIN_MENU); break;
    default: break;  // the language item changes the language itself
  }
}

void toggleSound(bool& value) {
  if (!Game::s_soundPresent) return;
  const DPtr<SoundManager>& sound = Game::s_soundManager;
  if (!sound->isEnabled()) {
    sound->enableSound();
    Game::s_restartMenuMusic = true;
  } else {
    sound->disableSound();
  }
  value = sound->isEnabled();
}

void toggleControl(bool& value) {
  if (DSystem::getIntProperty(u"sensor.accelerometer") != 0) {
    value = !value;
    Game::s_tiltControl = value;
  } else if (!isTouchScreen()) {
    value = !value;
    Game::s_pointerFollow = value;
  }
}

void chooseOption(int32_t index) {
  const int32_t count = Game::s_optionsMenu->itemCount();
  const bool touch = isTouchScreen();
  bool& value = Game::s_optionsMenu->itemOn->data[index];
  if (!touch && index == 0 && value) {
    goTo(STATE_KEY_CONFIG, STATE_OPTIONS);
  } else if (index == soundOptionIndex()) {
    toggleSound(value);
  } else if (index == count - 4) {
    toggleControl(value);
  } else if (index == count - 3) {
    // The statics keep the inverse of the option.
    Game::s_particlesOff = value;
    clearParticles();
    value = !value;
  } else if (index == count - 2) {
    Game::s_bgObjectsOff = value;
    value = !value;
  } else if (index == count - 1) {
    Game::saveSettings();
    Game::s_appState = STATE_MAIN_MENU;
  }
}

// Selects the last open level of the list.
void selectLastOpenLevel() {
  const int32_t locked = firstLockedLevel(Game::s_levelMenu);
  if (locked > 0) Game::s_levelMenu->select(locked - 1);
}

void chooseWorld(int32_t index) {
  const int32_t count = Game::s_worldMenu->itemCount();
  if (index == 0) {
    Game::s_levelMenu = Game::s_levelMenuA;
  } else if (index == 1) {
    Game::s_levelMenu = Game::s_levelMenuB;
  } else if (index == count - 1) {
    Game::s_appState = STATE_MAIN_MENU;
    return;
  } else {
    // An item of the list that no pack stands behind is ignored.
    if (index - 2 >= Game::s_worldCount) return;
    Game::s_worldIndex = index - 2;
    Game::s_levelMenu = Game::s_packLevelMenus[Game::s_worldIndex];
    Game::s_firstLevelSet = true;
  }
  Game::s_appState = STATE_LEVEL_SELECT;
  selectLastOpenLevel();
}

void chooseLevel(int32_t index) {
  if (!Game::s_levelMenu->itemOn[index]) return;
  if (Game::s_returnState == STATE_PLAYING) {
    // A pack list keeps the level set and pack the world choice gave.
    if (Game::s_levelMenu == Game::s_levelMenuA || Game::s_levelMenu == Game::s_levelMenuB) {
      Game::s_worldIndex = -1;
      Game::s_firstLevelSet = Game::s_levelMenu == Game::s_levelMenuA;
    }
    startLevelAfter(index - 1);
  } else {
    Game::s_appState = Game::s_returnState;
  }
  Game::s_returnState = STATE_MAIN_MENU;
}

}  // namespace

void selectPlayerKeys() { ScreenCanvas::s_canvas->selectKeySet(kPlayerKeySet); }

int32_t mainMenuCommandOf(int32_t index) {
  int32_t command = index;
  if (LangInfo::getLanguageCount() == 1 && command >= kCommandLanguage) ++command;
  if (Game::s_noAboutUrl && command >= kCommandWebSite) ++command;
  return command;
}

void mainMenuStep(Game& game) {
  if (Game::s_appExitButton && flags().anyKey && ScreenCanvas::pressedKeyCode() == kLeftSoftKeyCode) {
    Game::clearInput();
    goTo(STATE_CONFIRM_EXIT, STATE_MAIN_MENU);
  }
  const DPtr<GameMenu>& menu = Game::s_mainMenu;
  if (menu->update()) runMainMenuCommand(game, mainMenuCommandOf(menu->selected));
  if (flags().rightSoft) {
    // The first press moves to the exit item, the second asks.
    const int32_t last = menu->itemCount() - 1;
    if (menu->selected != last) {
      menu->select(last);
      Game::clearInput();
      return;
    }
    Game::s_appState = STATE_CONFIRM_EXIT;
  }
  Game::clearInput();
}

void optionsStep() {
  if (Game::s_optionsMenu->update()) chooseOption(Game::s_optionsMenu->selected);
  if (flags().rightSoft) {
    Game::saveSettings();
    Game::s_appState = STATE_MAIN_MENU;
  }
  Game::clearInput();
}

void levelListStep() {
  if (Game::s_levelMenu->update()) chooseLevel(Game::s_levelMenu->selected);
  if (flags().rightSoft) Game::s_appState = STATE_WORLD_SELECT;
  Game::clearInput();
}

void worldChoiceStep() {
  if (Game::s_worldMenu->update()) chooseWorld(Game::s_worldMenu->selected);
  if (flags().rightSoft) Game::s_appState = STATE_MAIN_MENU;
  Game::clearInput();
}

}  // namespace zelvar
