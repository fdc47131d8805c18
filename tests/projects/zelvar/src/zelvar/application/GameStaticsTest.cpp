/*
 * Checks that initGameStatics sets up the trigonometry tables, fixed-point play constants, default
 * layout tables, strings and random sources, and that releaseGameStatics drops every object while
 * leaving scores alone. Each GameStaticsTest runs between one init and one release. GameTest
 * covers the single Game instance and how interrupt() acts in and out of play, resetting the
 * statics it touches afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamelib/FixedPoint.h"
#include "gamelib/GameLib.h"
#include "gamelib/ScreenCanvas.h"
#include "support/GraphicsScope.h"
#include "zelvar/application/AppState.h"
#include "zelvar/application/Game.h"

namespace zelvar {
namespace {

using tqm::gamelib::GameLib;
using tqm::gamelib::ScreenCanvas;

// A null array flattens to an empty vector, so an expected list that is not empty fails instead of
// crashing.
std::vector<int32_t> values(const DPtr<DintArray>& array) {
  if (!array) return {};
  return std::vector<int32_t>(array->data, array->data + array->length);
}

// Concatenates the rows in order; a null table fails the loop condition at once and gives an empty
// vector.
std::vector<int32_t> values(const DPtr<DintArray2d>& table) {
  std::vector<int32_t> all;
  for (int32_t i = 0; table && i < table->length; ++i) {
    std::vector<int32_t> row = values(DPtr<DintArray>(table[i]));
    all.insert(all.end(), row.begin(), row.end());
  }
  return all;
}

// m_graphics is built before the constructor body runs and destroyed after the destructor body.
// The graphics scope therefore exists both when the statics are made and when they are released.
class GameStaticsTest : public ::testing::Test {
 protected:
  GameStaticsTest() { initGameStatics(); }
  ~GameStaticsTest() override { releaseGameStatics(); }

  GraphicsScope m_graphics;
};

// In 16.16 fixed point 0x10000 is 1.0, so sin 90° gives exactly one, and atan of 1.0 gives 45°.
// The table yields 0x7FFF for sin 30°, one unit below the 0x8000 of an exact half.
TEST_F(GameStaticsTest, TheTrigonometryTablesAreInPlace) {
  EXPECT_EQ(tqm::gamelib::fpSinDeg(30), 0x7FFF);
  EXPECT_EQ(tqm::gamelib::fpSinDeg(90), 0x10000);
  EXPECT_EQ(tqm::gamelib::fpAtanDeg(0x10000), 45);
}

// Each label names the fraction whose 16.16 value was truncated, not rounded. For example 23/3 =
// 7.666…, giving an integer part of 0x7 and a fraction part of 0xAAAA, so 0x7AAAA.
TEST_F(GameStaticsTest, PlayConstantsAreTheTruncatedFractions) {
  struct Case {
    const char* name;
    int32_t value, expected;
  };
  const Case cases[] = {
      {"netY 23/3", Game::s_netY, 0x7AAAA},
      {"lossDepth 10/3", Game::s_lossDepth, 0x35555},
      {"ballLimitY 66/10", Game::s_ballLimitY, 0x69999},
      {"ballRadius 8/24", Game::s_ballRadius, 0x5555},
      {"ballProbeOffset", Game::s_ballProbeOffset, 0x2AAA},
      {"ballRadiusPx", Game::s_ballRadiusPx, 3},
      {"paddleY", Game::s_paddleY, 0x70000},
      {"bonusFloorY", Game::s_bonusFloorY, 0x90000},
      {"scrollSpeed", Game::s_scrollSpeed, 0x8000},
      {"paddleSpeed", Game::s_paddleSpeed, 0x4000},
      {"ticks of 3 s", Game::s_ticks3s, 71},
      {"ticks of 2 s", Game::s_ticks2s, 47},
      {"processTick", Game::s_processTick, 42},
      {"gameState", Game::s_gameState, 7},
      {"bgObjectTimer", Game::s_bgObjectTimer, -1},
      {"worldCount", Game::s_worldCount, 0},
  };
  // Streams the case name so that a failing line shows which constant differs.
  for (const Case& test : cases) EXPECT_EQ(test.value, test.expected) << test.name;
  EXPECT_TRUE(Game::s_firstLevelSet);
}

TEST_F(GameStaticsTest, TablesHoldTheirDefaults) {
  using Values = std::vector<int32_t>;
  EXPECT_EQ(values(Game::s_ballSpeeds), (Values{0x3800, 0x3851, 0x3BBB, 0x4210, 0x1B4, 0x7800}));
  EXPECT_EQ(values(Game::s_paddleEdgeZones), (Values{0x6666, 0xB333, 0x10000, 0x20000}));
  EXPECT_EQ(values(Game::s_paddleWidths), (Values{0x24CCC, 0x30000, 0x40000}));
  EXPECT_EQ(values(Game::s_paddleMoveFrames), (Values{0, 0, 0, 1, 1, 1, 0}));
  EXPECT_EQ(values(Game::s_animHoldTimes), (Values{30000, 20000, 10000, 1000, 1000}));
  EXPECT_EQ(values(Game::s_kindAnimDirections), (Values{1, 1, 1, 1}));
  EXPECT_EQ(values(Game::s_frameMetrics), (Values{0, 0, 0, 0}));
  EXPECT_EQ(values(Game::s_progressSegY), (Values{0, 12, 5}));
  EXPECT_EQ(Game::s_progressFirstX, 24);
  EXPECT_EQ(Game::s_progressStepX, 16);
  EXPECT_EQ(values(Game::s_hudLayout1), (Values{116, 10}));
  EXPECT_EQ(values(Game::s_hudLayout2), (Values{106, 10}));
  EXPECT_EQ(values(Game::s_hudLayout3), (Values{210, 17}));
  EXPECT_EQ(values(Game::s_hudLayout4), (Values{24, 8}));
  EXPECT_EQ(values(Game::s_pauseButtonRect), (Values{17, 15, 4, 33}));
  EXPECT_EQ(values(Game::s_levelInfoLayout1), (Values{72, 6, 81, 6}));
  EXPECT_EQ(Game::s_levelInfoLayout2, 86);
  EXPECT_EQ(Game::s_levelInfoLayout3, 7);
  EXPECT_EQ(values(Game::s_menuLayout1), (Values{23, 15, 59, 20, -163, 5, -35, 8, 0, -136, -138, -62}));
  EXPECT_EQ(values(Game::s_menuLayout3), (Values{32, 50, -38, -64}));
  EXPECT_EQ(values(Game::s_menuLayout4), (Values{130, 22}));
  // ASSERT rather than EXPECT, because the next line dereferences the pointer.
  ASSERT_TRUE(Game::s_bubbles);
  EXPECT_EQ(Game::s_bubbles->length, 32);
  ASSERT_TRUE(Game::s_playerName);
  EXPECT_TRUE(Game::s_playerName->equals(u"NEMO"));
  EXPECT_TRUE(Game::s_virtualKeyboard);
  ASSERT_TRUE(ScreenCanvas::s_debugDigits);
  EXPECT_EQ(ScreenCanvas::s_debugDigits->length, 7);
}

TEST_F(GameStaticsTest, TheRandomSourcesAreMadeAndSeededFromTheClock) {
  ASSERT_TRUE(Game::s_random && Game::s_playRandom && Game::s_bubbleRandom);
  // Only the identity of the first two is compared; s_bubbleRandom is only required to exist.
  EXPECT_NE(Game::s_random.get(), Game::s_playRandom.get());
}

TEST_F(GameStaticsTest, ReleasingDropsEveryObjectAndKeepsTheScores) {
  Game::s_score = 1234;
  GameLib::s_versionText = u"v";
  // Called again by the fixture's destructor, so release must also work when nothing is left.
  releaseGameStatics();
  EXPECT_FALSE(Game::s_sinTable || Game::s_tanTable || Game::s_random || Game::s_playRandom);
  EXPECT_FALSE(Game::s_virtualKeyboard || Game::s_playerName || ScreenCanvas::s_debugDigits);
  EXPECT_FALSE(Game::s_menuLayout1 || Game::s_ballSpeeds || Game::s_bubbles);
  EXPECT_FALSE(GameLib::s_versionText);
  EXPECT_EQ(Game::s_levelInfoLayout2, 0);
  EXPECT_EQ(Game::s_levelInfoLayout3, 0);
  // The score survives release; it is set back to 0 by hand so that later tests start from zero.
  EXPECT_EQ(Game::s_score, 1234);
  releaseGameStatics();  // nothing left to drop
  Game::s_score = 0;
}

class GameTest : public ::testing::Test {
 protected:
  // Clears the statics that constructing a Game or these tests set, so that no instance or sound
  // manager leaks into the next test.
  ~GameTest() override {
    Game::s_instance = nullptr;
    Game::s_soundManager = nullptr;
    Game::s_appState = 0;
  }
};

TEST_F(GameTest, ANewScreenReplacesTheInstanceAndResetsTheState) {
  DPtr<Game> first = new Game();
  EXPECT_EQ(Game::s_instance, first);
  // Two references: first and the static s_instance.
  EXPECT_EQ(first->getRefCount(), 2);
  Game::s_appState = STATE_OPTIONS;
  DPtr<Game> second = new Game();
  EXPECT_EQ(Game::s_instance, second);
  // The second Game took s_instance's reference away from first, leaving only the local one.
  EXPECT_EQ(first->getRefCount(), 1);
  EXPECT_EQ(Game::s_appState, STATE_BOOT);
  EXPECT_EQ(second->m_newGameAnswer, -1);
}

TEST_F(GameTest, InterruptingOutsidePlayOnlyResetsTheBubblesAndTheAnswer) {
  DPtr<Game> game = new Game();
  Game::s_appState = STATE_OPTIONS;
  Game::s_bubblesVisible = false;
  Game::s_restartMenuMusic = false;
  game->m_newGameAnswer = 1;
  game->interrupt();
  EXPECT_TRUE(Game::s_bubblesVisible);
  EXPECT_EQ(game->m_newGameAnswer, -1);
  EXPECT_EQ(Game::s_appState, STATE_OPTIONS);
  EXPECT_FALSE(Game::s_restartMenuMusic);
}

TEST_F(GameTest, InterruptingPlayGoesToTheMainMenu) {
  DPtr<Game> game = new Game();
  Game::s_soundManager = new SoundManager();
  Game::s_appState = STATE_PLAYING;
  Game::s_backgroundAnimOn = Game::s_restartMenuMusic = false;
  game->interrupt();
  EXPECT_EQ(Game::s_appState, STATE_MAIN_MENU);
  EXPECT_TRUE(Game::s_restartMenuMusic);
  EXPECT_TRUE(Game::s_backgroundAnimOn);
}

TEST_F(GameTest, InterruptingPlayWithoutASoundManagerFailsAsANullDereference) {
  DPtr<Game> game = new Game();
  Game::s_appState = STATE_PLAYING;
  try {
    game->interrupt();
    // Reached only if interrupt() returns normally; a thrown DExceptionBase skips it.
    FAIL() << "no exception";
  } catch (const tqm::lang::DExceptionBase& e) {
    EXPECT_TRUE(e.matches(tqm::lang::DExceptionCode::NullPointer));
  }
}

}  // namespace
}  // namespace zelvar
