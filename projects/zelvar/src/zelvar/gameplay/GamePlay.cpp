/*
 * Runs one tick of the play state machine held in Game::s_gameState, where each state has a
 * handler. In the ready state the balls are held over the paddle until a launch key is pressed.
 * Playing and scrolling step the playfield. The level-done, lost, next-level, menu, restart and
 * game-over states each finish in one tick by setting the next Game::s_appState and s_gameState.
 * The PlaySeams hooks are optional and are checked before use.
 */
#include "zelvar/gameplay/GamePlay.h"

#include "gamelib/GameLib.h"
#include "gamelib/ScreenCanvas.h"
#include "zelvar/application/AppState.h"
#include "zelvar/application/Game.h"
#include "zelvar/gameplay/CaughtBonus.h"
#include "zelvar/gameplay/GameBGBuble.h"
#include "zelvar/gameplay/GameState.h"
#include "zelvar/gameplay/GridStart.h"
#include "zelvar/gameplay/ItemBall.h"
#include "zelvar/gameplay/ItemBgObject.h"
#include "zelvar/gameplay/LevelLoader.h"
#include "zelvar/gameplay/PlayControl.h"
#include "zelvar/gameplay/PlayMath.h"
#include "zelvar/gameplay/PlaySeams.h"
#include "zelvar/gameplay/PlayingStep.h"

namespace zelvar {

namespace {

using tqm::gamelib::GameLib;
using tqm::gamelib::ScreenCanvas;

constexpr int32_t kMenuKeys = 0;
constexpr int32_t kPlayKeys = 1;
constexpr int32_t kFirstAutoSpeedTicks = 500;

void selectKeySet(int32_t set) {
  if (ScreenCanvas::s_canvas) ScreenCanvas::s_canvas->selectKeySet(set);
}

void stopSounds(int32_t type) { Game::s_soundManager->stop(type, false); }

void tickReady() {
  auto& flags = ScreenCanvas::s_actionFlags;
  checkPanelPauseButton();
  // Fire, up or a pointer press launches the balls.
  if (flags.fire || flags.up || flags.pointerPressed) {
    Game::s_readyHint = false;
    Game::s_gameState = GS_PLAYING;
  }
  // Only a press of the key asks to exit, not its release taken while another key's press came.
  const bool exitKey =
      Game::s_appExitButton && flags.anyKey && ScreenCanvas::pressedKeyCode() == kLeftSoftKeyCode;
  // The soft keys and back pause to the menu, and the exit key also pauses before asking for
  // confirmation.
  if (flags.leftSoft || flags.rightSoft || flags.back || exitKey) pauseToMenu();
  if (exitKey) {
    Game::s_appState = STATE_CONFIRM_EXIT;
    Game::s_returnState = STATE_MAIN_MENU;
  }
  runDebugEntry();
  updateBgObjects();
  controlReadyPaddle();
  // Active balls follow the rest position over the paddle, and their whole x history is filled
  // with it, so no old positions remain at launch.
  DPtr<DObjectArrayOf<ItemBall>> balls = Game::s_balls;
  const int32_t x = ballRestX();
  for (int32_t i = 0; i < ordinaryBallCount(); ++i) {
    DPtr<ItemBall> ball = balls[i];
    if (!ball->active) continue;
    ball->x = x;
    for (int32_t h = 0; h < ball->xHistory->length; ++h) ball->xHistory[h] = x;
  }
}

void tickScroll(int32_t doneState) {
  // stepScroll reports the end of the scroll; only then does the state move on.
  if (stepScroll()) Game::s_gameState = doneState;
}

void tickLevelDone() {
  Game::playSound(kSoundStart, 0);
  selectKeySet(kMenuKeys);
  // The result screen returns to the state that play came from.
  Game::s_returnState = Game::s_appState;
  Game::s_restartMenuMusic = true;
  Game::s_clipToPlayfield = false;
  Game::s_appState = STATE_LEVEL_RESULT;
  Game::s_gameState = GS_NEXT_LEVEL;
  Game::s_levelWon = true;
}

void tickLost() {
  selectKeySet(kMenuKeys);
  Game::s_returnState = Game::s_appState;
  Game::s_clipToPlayfield = false;
  Game::s_appState = STATE_LEVEL_RESULT;
  Game::s_gameState = GS_GAME_OVER;
}

void tickNextLevel() {
  stopSounds(0);
  selectKeySet(kPlayKeys);
  Game::s_highestGrid = 0;
  ++Game::s_levelIndex;
  // Without a levelCount seam the count is 0, so any level ends the game.
  const int32_t levels = PlaySeams::levelCount ? PlaySeams::levelCount() : 0;
  if (Game::s_levelIndex >= levels) {
    // The finished game goes by way of the high-score check.
    Game::s_allLevelsDone = true;
    Game::s_gameState = GS_GAME_OVER;
    return;
  }
  // The previous level's objects are dropped before the next one loads into Game's arrays.
  releasePlayObjects();
  Game::s_targetGrid = 0;
  // The menus offer only levels the pack holds: one that does not load is damaged data. Packs
  // sit at the archive's root.
  if (loadLevel(Game::s_levelIndex, Game::s_firstLevelSet ? 0 : 1) != LevelLoad::kLoaded)
    GameLib::failOnDamagedEntry(levelPackName()->substring(1));
  // Each level starts at speed level 0, with the first automatic speed-up 500 ticks away.
  Game::s_speedLevel = 0;
  Game::s_autoSpeedTimer = kFirstAutoSpeedTicks;
  Game::s_gameState = GS_LEVEL_START;
}

void tickToMenu() {
  Game::s_allLevelsDone = false;
  selectKeySet(kMenuKeys);
  stopSounds(kPlaySoundType);
  Game::s_restartMenuMusic = true;
  Game::s_clipToPlayfield = false;
  // The menu background is rebuilt from the "water" set.
  GameBGBuble::initAll(u"water");
  Game::clearInput();
  Game::s_appState = STATE_MAIN_MENU;
  Game::s_gameState = GS_NEW_GAME;
}

void tickAskRestart() {
  Game::s_returnState = Game::s_appState;
  Game::s_appState = STATE_CONFIRM_RESTART;
  Game::s_gameState = GS_NEW_GAME;
}

// With every level done there is nothing to restart: the menu follows the name entry, if any.
void tickGameOver() {
  stopSounds(kPlaySoundType);
  Game::s_restartMenuMusic = true;
  Game::s_returnState = Game::s_appState;
  const bool done = Game::s_allLevelsDone;
  // A high score goes through name entry first. After it, a finished game heads for the menu and
  // an unfinished one asks about a restart.
  if (PlaySeams::isHighScore && PlaySeams::isHighScore(Game::s_score)) {
    Game::s_appState = STATE_NAME_ENTRY;
    Game::s_pageTitle = Game::s_strEnterName;
    Game::s_gameState = done ? GS_TO_MENU : GS_ASK_RESTART;
  } else if (done) {
    Game::s_gameState = GS_TO_MENU;
  } else {
    // Without a high score, an unfinished game asks about a restart at once.
    Game::s_appState = STATE_CONFIRM_RESTART;
    Game::s_gameState = GS_NEW_GAME;
  }
}

}  // namespace

void pauseToMenu() {
  Game::clearInput();
  selectKeySet(kMenuKeys);
  Game::s_clipToPlayfield = false;
  if (PlaySeams::pauseScreen) PlaySeams::pauseScreen();
}

void runDebugEntry() {
  auto& flags = ScreenCanvas::s_actionFlags;
  if (!flags.debugJump) return;
  // Cleared, so that one entry acts only once.
  flags.debugJump = false;
  DPtr<DintArray> digits = ScreenCanvas::s_debugDigits;
  if (!digits) return;
  const int32_t n = ScreenCanvas::s_debugValue;
  // The first typed digit chooses: 0 a capsule kind, anything else a level and grid.
  if (digits[digits->length - 3] == 0) {
    applyCaughtBonus(n);
    return;
  }
  // n = 42 loads level 4 at grid 2; the level and state change only when the load succeeds.
  if (loadLevel(n / 10, Game::s_firstLevelSet ? 0 : 1, n % 10) != LevelLoad::kLoaded) return;
  Game::s_levelIndex = n / 10;
  Game::s_targetGrid = n % 10;
  Game::s_gameState = GS_LEVEL_START;
}

void GamePlay::tick() {
  switch (Game::s_gameState) {
    case GS_READY:
      tickReady();
      break;
    case GS_PLAYING:
      tickPlaying();
      break;
    case GS_SCROLL_TO_READY:
      tickScroll(GS_READY);
      break;
    case GS_SCROLL:
      tickScroll(GS_LEVEL_START);
      break;
    case GS_LEVEL_START:
      startGrid();
      break;
    case GS_LEVEL_DONE:
      // States that return here end with their transition and skip the cell animation.
      return tickLevelDone();
    case GS_LOST:
      return tickLost();
    case GS_NEW_GAME:
    case GS_NEXT_LEVEL:
      return tickNextLevel();
    case GS_TO_MENU:
      return tickToMenu();
    case GS_ASK_RESTART:
      return tickAskRestart();
    case GS_GAME_OVER:
      return tickGameOver();
    default:
      return;
  }
  // Cell animations step only in states numbered from GS_READY to GS_SCROLL, after their handler
  // has run.
  if (Game::s_gameState >= GS_READY && Game::s_gameState <= GS_SCROLL) stepCellAnimation();
}

}  // namespace zelvar
