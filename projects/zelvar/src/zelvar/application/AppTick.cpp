// The application tick: volume keys, image-set swaps, menu music, the ambient bubbles and
// particles, and the step of the current state. Screens report by their results; only this
// tick moves between application states.
#include "gamelib/GameLib.h"
#include "gamelib/ScreenCanvas.h"
#include "platform/notices.h"
#include "zelvar/application/AppState.h"
#include "zelvar/application/Game.h"
#include "zelvar/application/AppSteps.h"
#include "zelvar/application/ImageSets.h"
#include "zelvar/application/LanguageTexts.h"
#include "zelvar/application/Settings.h"
#include "zelvar/gameplay/GameBGBuble.h"
#include "zelvar/gameplay/GamePlay.h"
#include "zelvar/gameplay/GameState.h"
#include "zelvar/gameplay/Particles.h"
#include "zelvar/menus/AboutPage.h"
#include "zelvar/menus/CustomControls.h"
#include "zelvar/menus/HelpPage.h"
#include "zelvar/menus/HighScores.h"
#include "zelvar/menus/LevelResultPage.h"
#include "zelvar/menus/MenuLayout.h"
#include "zelvar/menus/GameMenu.h"
#include "zelvar/menus/Prompts.h"
#include "zelvar/menus/StoreTexts.h"

namespace zelvar {

namespace {

using tqm::gamelib::GameLib;
using tqm::gamelib::ScreenCanvas;

constexpr int32_t kVolumeStep = 7;
constexpr int32_t kMenuMusic = 11;
constexpr int32_t kMenuMusicGroup = 0;
constexpr int32_t kGameMusicGroup = 1;

const DPtr<SoundManager>& sound() { return Game::s_soundManager; }

// While sound is off the keys stay pending.
void handleVolumeKeys() {
  if (!(flags().volumeUp || flags().volumeDown) || !sound()->isEnabled()) return;
  const int32_t change = flags().volumeUp ? kVolumeStep : -kVolumeStep;
  sound()->setMusicVolume(sound()->getMusicVolume() + change);
  sound()->setSoundVolume(sound()->getSoundVolume() + change);
  ScreenCanvas::clearActions();
}

void keepMenuMusic() {
  if (Game::s_appState == STATE_PLAYING || !Game::s_restartMenuMusic) return;
  if (sound()->isPlayerStarted(kMenuMusic)) return;
  sound()->stop(kPlaySoundType, false);
  sound()->play(kMenuMusic, true, 0);
  Game::s_restartMenuMusic = false;
}

// A game tune follows another while the ball is in play or waits on the paddle.
void keepGameMusic() {
  if (Game::s_appState != STATE_PLAYING) return;
  if (Game::s_gameState != GS_PLAYING && Game::s_gameState != GS_READY) return;
  if (sound()->isGroupPlaying(kGameMusicGroup)) return;
  sound()->playRandom(kGameMusicGroup, true, 0);
  if (sound()->isGroupPlaying(kMenuMusicGroup)) sound()->stop(kMenuMusicGroup, true);
}

void soundPromptStep() {
  const int32_t answer = pollOkCancel();
  if (answer == kNoAnswer) return;
  Game::s_appState = STATE_MAIN_MENU;
  Game::clearInput();
  // Sound the table declares absent stays off for the whole run.
  if (answer == kAnswerYes && Game::s_soundPresent) {
    sound()->enableSound();
    Game::s_restartMenuMusic = true;
  }
  Game::s_optionsMenu->itemOn[soundOptionIndex()] = sound()->isEnabled();
}

void webPromptStep(Game& game) {
  const int32_t answer = pollOkCancel();
  if (answer == kNoAnswer) return;
  Game::s_appState = STATE_MAIN_MENU;
  Game::clearInput();
  if (answer == kAnswerYes) game.m_siteOpening.start(Game::s_siteUrl);
}

// The game runs on while the desktop decides on the web site. It closes for the browser once the
// address is taken; when it is refused, closing would leave the player with nothing: the game
// stays and says why, over a screen the prompt has left.
void followSiteOpening(Game& game) {
  if (Game::s_appState == STATE_CONFIRM_WEB) return;
  switch (game.m_siteOpening.takeVerdict()) {
    case SiteVerdict::kTaken: GameLib::exitApp(); break;
    case SiteVerdict::kRefused:
      GameLib::repaintNow();
      MessageBoxW(nullptr, storeText(u"SITE_UNOPENED", Game::s_siteUrl->view()).c_str(),
                  Game::s_strWapT->text(), MB_OK);
      break;
    case SiteVerdict::kNone: break;
  }
}

void backToOptions() {
  Game::s_appState = STATE_OPTIONS;
  Game::s_returnState = STATE_MAIN_MENU;
}

void newGamePromptStep(Game& game) {
  const int32_t answer = pollOkCancel();
  if (answer == kNoAnswer) return;
  game.m_newGameAnswer = 0;
  Game::s_appState = STATE_MAIN_MENU;
  Game::clearInput();
  const bool fromOptions = Game::s_returnState == STATE_OPTIONS;
  if (answer == kAnswerYes) {
    game.m_newGameAnswer = 1;
    Game::s_gameState = GS_NEW_GAME;
    Game::s_targetGrid = 0;
    // The paused game's sounds are ended.
    sound()->resume(kPlaySoundType, false);
    sound()->stop(kPlaySoundType, false);
    if (fromOptions) {
      backToOptions();
    } else {
      Game::s_appState = STATE_WORLD_SELECT;
      Game::s_returnState = STATE_PLAYING;
    }
  } else if (fromOptions) {
    backToOptions();
  } else {
    Game::s_mainMenu->update();
    if (Game::s_mainMenu->itemCount() > kCommandContinue) Game::s_mainMenu->select(kCommandContinue);
  }
}

void exitPromptStep() {
  const int32_t answer = pollOkCancel();
  if (answer == kNoAnswer) return;
  if (answer == kAnswerYes) {
    Game::s_appState = STATE_EXITING;
    shiftMenuLayoutForExit(Game::s_headerImage ? Game::s_headerImage->getHeight() : 0);
  } else {
    Game::s_appState = STATE_MAIN_MENU;
  }
  flags().pointerPressed = false;
  Game::clearInput();
}

void restartPromptStep() {
  const int32_t answer = pollOkCancel();
  if (answer == kNoAnswer) return;
  Game::clearInput();
  if (answer == kAnswerYes) {
    // GS_NEW_GAME advances the level index: the lost level comes again, from a score of 0.
    --Game::s_levelIndex;
    Game::s_score = 0;
    Game::s_levelStartScore = 0;
    Game::s_gameState = GS_NEW_GAME;
    Game::s_appState = Game::s_returnState;
  } else {
    Game::s_appState = STATE_PLAYING;
    Game::s_gameState = GS_TO_MENU;
  }
}

void levelResultStep() {
  if (!showLevelResultPage()) return;
  const DPtr<GameMenu>& list = Game::s_levelMenu;
  if (Game::s_levelWon && Game::s_levelIndex + 1 < list->itemCount())
    list->itemOn[Game::s_levelIndex + 1] = true;
  Game::saveSettings();
  Game::s_appState = Game::s_returnState;
  Game::clearInput();
}

// The soft-key images are gone when the exit prompt came from play.
void exitingStep() {
  const auto& softKeys = Game::s_softKeyImages;
  const int32_t x = softKeys && softKeys[0] ? softKeys[0]->width / 2 : 0;
  GameBGBuble::spawnAt(x, ScreenCanvas::s_screenHeight);
  GameLib::exitApp();
}

void playingStep() {
  GamePlay::tick();
  keepGameMusic();
}

void runStateStep(Game& game) {
  switch (Game::s_appState) {
    case STATE_HELP:
      if (showHelpPage()) Game::s_appState = STATE_MAIN_MENU;
      break;
    case STATE_HIGH_SCORES:
      if (showHighScoresPage()) Game::s_appState = Game::s_returnState;
      break;
    case STATE_PLAYING: playingStep(); break;
    case STATE_MAIN_MENU: mainMenuStep(game); break;
    case STATE_OPTIONS: optionsStep(); break;
    case STATE_LEVEL_SELECT: levelListStep(); break;
    case STATE_NAME_ENTRY:
      if (!updateNameEntry()) break;
      addHighScore(Game::s_playerName, Game::s_score);
      Game::s_appState = STATE_HIGH_SCORES;
      break;
    case STATE_LEVEL_RESULT: levelResultStep(); break;
    case STATE_ABOUT:
      if (!showAboutPage()) break;
      Game::s_appState = STATE_MAIN_MENU;
      Game::clearInput();
      break;
    case STATE_CONFIRM_WEB: webPromptStep(game); break;
    case STATE_CONFIRM_NEW_GAME: newGamePromptStep(game); break;
    case STATE_CONFIRM_EXIT: exitPromptStep(); break;
    case STATE_CONFIRM_SOUND: soundPromptStep(); break;
    case STATE_KEY_CONFIG:
      if (updateKeyConfigScreen() == CustomControls::kStay) break;
      Game::s_appState = Game::s_returnState;
      Game::clearInput();
      break;
    case STATE_EXITING: exitingStep(); break;
    case STATE_WORLD_SELECT: worldChoiceStep(); break;
    case STATE_CONFIRM_RESTART: restartPromptStep(); break;
    case STATE_UNSUPPORTED_SCREEN:
      if (flags().leftSoft) GameLib::exitApp();
      break;
    default: break;  // the loading sequence drives its own states
  }
}

}  // namespace

tqm::gamelib::ActionFlags& flags() { return ScreenCanvas::s_actionFlags; }

void Game::tick() {
  handleVolumeKeys();
  requestMissingImageSet();
  if (switchRequestedImageSet()) return;
  if (s_appState != STATE_UNSUPPORTED_SCREEN) {
    keepMenuMusic();
    GameBGBuble::updateAll();
    updateParticles();
  }
  runStateStep(*this);
  followSiteOpening(*this);
}

}  // namespace zelvar
