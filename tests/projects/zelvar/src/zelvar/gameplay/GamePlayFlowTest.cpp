// The play-state machine on a fake clock: the grid exit's wait, lost balls, level advance and
// the way back to the menus.
#include <gtest/gtest.h>

#include <algorithm>

#include "FlowFixture.h"
#include "common/lang/DExceptionBase.h"
#include "gamelib/GameImage.h"
#include "gamelib/GameLib.h"
#include "projects/gamelib/gamelib/ShownText.h"
#include "support/Thrown.h"
#include "zelvar/application/AppState.h"
#include "zelvar/application/GameParts.h"
#include "zelvar/gameplay/BonusKind.h"
#include "zelvar/gameplay/GameState.h"
#include "zelvar/gameplay/PlayControl.h"

namespace zelvar::test {
namespace {

using Rows = std::vector<std::string>;
using tqm::gamelib::ScreenCanvas;

// One 'a' block at column 4; kEmpty has no rows at all and loads as an empty, already cleared
// grid.
const Rows kOneBlock = {"....a....."};
const Rows kEmpty = {};

class GamePlayFlowTest : public FlowFixture {
 protected:
  // Ball 0 below the loss line: the next ball step takes it out of play.
  static void loseBall() {
    DPtr<ItemBall> b = ball(0);
    b->y = Game::s_netY + Game::s_lossDepth;
    b->angle = 90;
  }
  // True if `sound` appears anywhere in the log, whatever its order.
  static bool played(const std::vector<int32_t>& log, int32_t sound) {
    return std::find(log.begin(), log.end(), sound) != log.end();
  }
  // A one-block level waiting for its launch, with the panel shown.
  void startReadyLevel() {
    playOn({kOneBlock}, 0);
    Game::s_gameState = GS_READY;
    // The panel image is 240 pixels wide; the pause-tap test takes its x from that width.
    Game::s_panelImage = new GameImage(Game::s_backPack, 0, 0, 240, 40);
    connectGameParts();
    new Game();
    // The app is placed in STATE_PLAYING, so any later change of app state comes from the tick
    // under test.
    Game::s_appState = STATE_PLAYING;
  }
};

TEST_F(GamePlayFlowTest, TheLastGridIsLeftOnlyMoreThan700msAfterItWasCleared) {
  playOn({kOneBlock, kEmpty}, 1);
  // Grid 1 is the empty one being played, so it is already cleared and the first tick stamps the
  // exit time with the clock's 100000.
  tick();
  ASSERT_EQ(Game::s_gameState, GS_PLAYING);
  EXPECT_EQ(Game::s_gridExitTime, static_cast<int32_t>(kClockStart));
  m_clock.advance(700);
  tick();
  EXPECT_EQ(Game::s_gameState, GS_PLAYING) << "exactly 700 ms still waits";
  // 701 ms is the first value strictly greater than 700.
  m_clock.advance(1);
  tick();
  EXPECT_EQ(Game::s_gameState, GS_LEVEL_DONE);
  EXPECT_EQ(Game::s_targetGrid, 0);
  EXPECT_EQ(Game::s_previousGrid, 0);
  // Leaving resets the exit time to 0, the value that means no wait is running.
  EXPECT_EQ(Game::s_gridExitTime, 0);
}

TEST_F(GamePlayFlowTest, ABallOverTheTopOfALowerGridClimbsAfterTheWait) {
  playOn({kOneBlock, kOneBlock}, 0);
  // The ball sits three cells above the top of grid 0, the signal to climb to grid 1.
  startBall(0, 5 * kOne, -3 * kOne, 270);
  tick();
  m_clock.advance(701);
  tick();
  EXPECT_EQ(Game::s_gameState, GS_SCROLL);
  EXPECT_EQ(Game::s_targetGrid, 1);
  EXPECT_EQ(Game::s_scrollB.target, Game::s_panelY);
  EXPECT_GT(Game::s_scrollVelocity, 0);
}

TEST_F(GamePlayFlowTest, LosingEveryBallEndsTheLevelOnGridZeroAndFallsBackAbove) {
  struct Case {
    int32_t grid;
    int32_t state;
    int32_t target;
    bool gameOverSound;
  };
  // On grid 0 a loss ends the level with sound 12. On grid 2 the game instead scrolls back to grid
  // 1, with no game-over sound.
  for (const Case& c : {Case{0, GS_LOST, 0, true}, Case{2, GS_SCROLL, 1, false}}) {
    SCOPED_TRACE(c.grid);
    playOn({kOneBlock, kOneBlock, kOneBlock}, c.grid);
    loseBall();
    tick();
    EXPECT_EQ(Game::s_gameState, c.state);
    EXPECT_EQ(Game::s_targetGrid, c.target);
    EXPECT_EQ(played(sounds(), 12), c.gameOverSound);
    if (c.state == GS_LOST) {
      EXPECT_EQ(Game::s_lostTime, kClockStart);
      continue;
    }
    // A grid's height in pixels: the field's top offset plus its six rows.
    const int32_t gridHeight = Game::s_fieldY + 6 * Game::s_unitPx;
    EXPECT_EQ(Game::s_scrollA.target, Game::s_panelY - gridHeight);
    EXPECT_EQ(Game::s_scrollC.target, -gridHeight);
    EXPECT_LT(Game::s_scrollVelocity, 0);
    // At most 100 ticks, so a scroll that never ends fails the ASSERT instead of hanging the test.
    for (int32_t i = 0; i < 100 && Game::s_gameState == GS_SCROLL; ++i) tick();
    ASSERT_EQ(Game::s_gameState, GS_LEVEL_START);
    tick();
    EXPECT_EQ(Game::s_gameState, GS_SCROLL_TO_READY);
    EXPECT_EQ(Game::s_gridIndex, 1);
    // Falling back to grid 1 plays sound 9.
    EXPECT_TRUE(played(sounds(), 9)) << "falling back plays the start sound";
  }
}

TEST_F(GamePlayFlowTest, ALostBallWinsOverAGridExitInTheSameStep) {
  playOn({kEmpty}, 0);
  tick();
  m_clock.advance(701);
  // The exit's 700 ms have passed and the ball is lost in the same step; the tick must choose the
  // loss.
  loseBall();
  tick();
  EXPECT_EQ(Game::s_gameState, GS_LOST);
}

TEST_F(GamePlayFlowTest, TheGrowthEffectLeavesAOneHitBlockWhenItEnds) {
  playOn({kOneBlock}, 0);
  spawnEffect(kEffectGrowth, 3, 2);
  // At most 20 ticks; the growth effect's end writes the block into the cell at (3, 2).
  for (int32_t i = 0; i < 20 && cellAt(3, 2) == 0; ++i) tick();
  EXPECT_EQ(cellAt(3, 2), kCellOneHit);
}

TEST_F(GamePlayFlowTest, TheGunFiresOneShotAtATimeFromAlternatingEndsWhileSlotsAreFree) {
  playOn({kOneBlock, kOneBlock}, 0);
  startTimedBonus(kTimedGun);
  const int32_t first = ordinaryBallCount();
  // Every projectile entry is filled, so the gun has nowhere to put a shot.
  for (int32_t i = first; i < Game::s_ballLimit; ++i) startBall(i, kOne, kOne, 270);
  for (int32_t i = 0; i < 30; ++i) tick();
  EXPECT_FALSE(played(sounds(), 8)) << "no free slot, no shot";
  for (int32_t i = first; i < Game::s_ballLimit; ++i) ball(i)->active = false;
  std::vector<int32_t> sides;
  for (int32_t i = 0; i < 40; ++i) {
    int32_t before = 0;
    for (int32_t s = first; s < Game::s_ballLimit; ++s) before += ball(s)->active ? 1 : 0;
    tick();
    int32_t after = 0;
    for (int32_t s = first; s < Game::s_ballLimit; ++s) {
      DPtr<ItemBall> shot = ball(s);
      if (!shot->active) continue;
      ++after;
      // A shot fired this tick sits one cell above the paddle. x at the paddle's left edge counts
      // as the left end, and anything else as the right end.
      if (shot->y == Paddle::s_y - kOne)
        sides.push_back(shot->x == Paddle::s_x ? -1 : 1);
    }
    // At most one new shot per tick.
    EXPECT_LE(after - before, 1);
  }
  ASSERT_GE(sides.size(), 2u);
  // Each fresh shot comes from the other end than the one before it.
  for (size_t i = 1; i < sides.size(); ++i) EXPECT_NE(sides[i], sides[i - 1]);
}

TEST_F(GamePlayFlowTest, ANewGameFromLevelMinusOneLoadsTheFirstLevel) {
  // One level of two grids, matching the s_gridCount of 2 checked below; s_levels answers the
  // level-count seam.
  serveLevels({{{{"aaaaaaaaaa"}, {}}, {{"bbbbbbbbbb"}, {}}}});
  s_levels = 1;
  Game::s_levelIndex = -1;
  Game::s_targetGrid = 7;
  Game::s_speedLevel = 2;
  Game::s_gameState = GS_NEW_GAME;
  tick();
  EXPECT_EQ(Game::s_gameState, GS_LEVEL_START);
  EXPECT_EQ(Game::s_levelIndex, 0);
  EXPECT_EQ(Game::s_targetGrid, 0) << "a stale target would index past the new level";
  EXPECT_EQ(Game::s_gridCount, 2);
  EXPECT_EQ(Game::s_speedLevel, 0);
  EXPECT_EQ(Game::s_autoSpeedTimer, 500);
  tick();
  EXPECT_EQ(Game::s_gameState, GS_SCROLL_TO_READY);
  EXPECT_EQ(Game::s_gridIndex, 0);
  // -1 as the previous grid marks the first grid of a level.
  EXPECT_EQ(Game::s_previousGrid, -1);
  EXPECT_TRUE(played(sounds(), 9));
}

// The menus offer only the levels the pack holds: one that cannot be read is damaged data, named
// by its pack, never a silent way back to the menu.
TEST_F(GamePlayFlowTest, ALevelThatCannotBeReadFailsNamingThePack) {
  s_levels = 1;
  Game::s_levelIndex = -1;
  Game::s_gameState = GS_NEW_GAME;
  // Cleared so that the check below sees only what this tick records.
  tqm::gamelib::GameLib::s_damagedEntry = nullptr;
  // With no levels file served, loading fails with an IO exception rather than returning to the
  // menu.
  EXPECT_EQ(raised([] { tick(); }), tqm::lang::DExceptionCode::IO);
  EXPECT_EQ(tqm::gamelib::text(tqm::gamelib::GameLib::s_damagedEntry), "dat/levels.zl2");
}

TEST_F(GamePlayFlowTest, AfterTheLastLevelTheScoreIsOfferedThenTheMenuFollows) {
  struct Case {
    bool allDone;
    bool highScore;
    int32_t appState;
    int32_t nextState;
  };
  // Each row gives: the last level done, a high score, the app state after the game-over tick, and
  // the play state after it. A high score always leads to name entry. Without one, a finished run
  // stays in STATE_PLAYING on its way to the menu, while an unfinished one asks for a restart.
  const Case cases[] = {
      {true, true, STATE_NAME_ENTRY, GS_TO_MENU},
      {true, false, STATE_PLAYING, GS_TO_MENU},
      {false, true, STATE_NAME_ENTRY, GS_ASK_RESTART},
      {false, false, STATE_CONFIRM_RESTART, GS_NEW_GAME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.allDone << c.highScore);
    s_levels = 3;
    s_highScore = c.highScore;
    Game::s_appState = STATE_PLAYING;
    Game::s_allLevelsDone = false;
    if (c.allDone) {
      // Index 2 is the last of the three levels, so the next-level step finds none left and ends
      // the game.
      Game::s_levelIndex = 2;
      Game::s_gameState = GS_NEXT_LEVEL;
      tick();
      ASSERT_EQ(Game::s_gameState, GS_GAME_OVER);
      EXPECT_TRUE(Game::s_allLevelsDone);
    } else {
      Game::s_gameState = GS_GAME_OVER;
    }
    tick();
    EXPECT_EQ(Game::s_appState, c.appState);
    EXPECT_EQ(Game::s_gameState, c.nextState);
    if (!c.allDone) continue;
    // The third tick reaches the main menu and clears s_allLevelsDone for the next run.
    tick();
    EXPECT_EQ(Game::s_appState, STATE_MAIN_MENU);
    EXPECT_EQ(Game::s_gameState, GS_NEW_GAME);
    EXPECT_FALSE(Game::s_allLevelsDone);
  }
}

TEST_F(GamePlayFlowTest, ATapOnThePanelsPauseButtonBothLaunchesAndPauses) {
  startReadyLevel();
  // The default pause zone: 17 .. 4 pixels in from the panel's right, 15 .. 33 down.
  ScreenCanvas::s_pointerX = 240 - 10;
  ScreenCanvas::s_pointerY = Game::s_panelY + 20;
  // Only the pointer position and its press flag are set; the tick reads them from ScreenCanvas.
  ScreenCanvas::s_actionFlags.pointerPressed = true;
  tick();
  EXPECT_EQ(Game::s_gameState, GS_PLAYING);
  EXPECT_EQ(Game::s_appState, STATE_MAIN_MENU);
}

TEST_F(GamePlayFlowTest, OnlyAPressOfTheLeftSoftKeyAsksToExitWhereTheDataAllowsIt) {
  // The flags and key code as the canvas leaves them after one key event.
  struct Case {
    const char* what;
    bool exitButton;
    bool anyKey;   // a press came: this key's or, with `pressed` false, another's
    bool pressed;  // the key event the tick takes is the left soft key's press
    int32_t appState;
    int32_t gameState;
  };
  // Only a press with s_appExitButton set reaches STATE_CONFIRM_EXIT. The same press without the
  // button goes to STATE_MAIN_MENU, and a release leaves the app in play. The level stays in
  // GS_READY in every case.
  const Case cases[] = {
      {"press, exit allowed", true, true, true, STATE_CONFIRM_EXIT, GS_READY},
      {"press, no exit button", false, true, true, STATE_MAIN_MENU, GS_READY},
      {"release, exit allowed", true, false, false, STATE_PLAYING, GS_READY},
      {"release while another key's press came", true, true, false, STATE_PLAYING, GS_READY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startReadyLevel();
    Game::s_appExitButton = c.exitButton;
    // Clears input left over from the previous case before this case's single key event is set up.
    Game::clearInput();
    ScreenCanvas::s_keyCode = kLeftSoftKeyCode;
    ScreenCanvas::s_keyCodePressed = c.pressed;
    ScreenCanvas::s_actionFlags.leftSoft = c.pressed;
    ScreenCanvas::s_actionFlags.anyKey = c.anyKey;
    tick();
    EXPECT_EQ(Game::s_appState, c.appState);
    EXPECT_EQ(Game::s_gameState, c.gameState);
  }
  // Switched back off so the static does not carry over into later tests.
  Game::s_appExitButton = false;
}

TEST_F(GamePlayFlowTest, EffectsPlayOnceAndAPauseHoldsThePlaySoundsButNotTheMenus) {
  // Sound 3 is of the menus, the others of play.
  DPtr<DObjectArrayOf<DString>> names = new DObjectArrayOf<DString>(kSoundCount);
  DPtr<DintArray> types = new DintArray(kSoundCount);
  for (int32_t i = 0; i < kSoundCount; ++i) {
    names[i] = DPtr<DString>(u"/snd/s") + i;
    // Only sound 3 gets the menu type; every other sound gets the play type.
    types[i] = i == 3 ? kMenuSoundType : kPlaySoundType;
  }
  Game::s_soundManager = new SoundManager(m_media);
  Game::s_soundManager->init(names, types, new DintArray(kSoundCount), 1, false);
  playOn({kOneBlock}, 0);
  // The menu sound is played directly, while the block's sound 4 comes from the ball breaking it.
  Game::playSound(3, 0);
  // A ball breaking the block plays its effect through play's own path.
  startBall(0, 4 * kOne + kOne / 2, kOne + kOne / 4, 270);
  tick();
  ASSERT_EQ(kinds()[0], "..........");
  for (const char* sound : {"s3", "s4"}) {
    SCOPED_TRACE(sound);
    FakePlayer* player = m_media.player(sound);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->loopCount, 1) << "played once, not looped";
  }
  connectGameParts();
  DPtr<Game> game = new Game();
  Game::s_appState = STATE_PLAYING;
  // Drains the log so that only the interrupt's entries are compared below.
  m_media.takeLog();
  game->interrupt();
  const std::vector<std::string> log = m_media.takeLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "pause s4"), log.end());
  // The interrupt pauses the play sound s4 but leaves the menu sound s3 alone.
  EXPECT_EQ(std::find(log.begin(), log.end(), "pause s3"), log.end());
}

}  // namespace
}  // namespace zelvar::test
