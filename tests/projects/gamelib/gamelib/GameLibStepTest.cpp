/*
 * Tests GameLib's step loop on a fake clock. The fixture makes a RecordingScreen current and
 * restarts the step clock. call() advances the clock, runs one application step and compares the
 * screen's counters before and after, so each test reads as a series of timed calls. The cases
 * cover the pace of steps, catching up and dropping a backlog, skipped paints, key handling, the
 * refusal page, the splash text, the state a repaint leaves, starting a game, and the idle hints
 * given between steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamelib/GameLib.h"
#include "platform/backend.h"
#include "platform/time.h"
#include "projects/gamelib/gamelib/GameCanvasScope.h"
#include "support/RecordingGraphics.h"
#include "win/microedition/lcdui/DFont.h"
#include "win/lang/DSystem.h"

namespace tqm::gamelib {
namespace {

class GameLibStepTest : public ::testing::Test {
 protected:
  // The screen gets the fake clock, so its tickCost can advance that clock during a tick.
  GameLibStepTest() : screen(new RecordingScreen(&scope.clock)) {
    GameLib::s_currentGame = screen;
    // Times the first step from this clock reading.
    GameLib::restartClock();
  }

  // Advances the clock by `gap`, calls step and tells whether it ticked and whether it painted.
  struct Call {
    bool ticked;
    bool painted;
    bool operator==(const Call&) const = default;
  };
  Call call(uint64_t gap = 0) {
    scope.clock.advance(gap);
    const int ticks = screen->ticks;
    const int paints = screen->paints;
    scope.application->step();
    return {screen->ticks > ticks, screen->paints > paints};
  }

  // The screen's drawing goes to a context that writes it down.
  static DPtr<RecordingGraphics> recordDraws() {
    // Installed as the canvas graphics, so any drawing after this call is recorded.
    DPtr<RecordingGraphics> g = new RecordingGraphics(DImage::createImage(240, 320));
    ScreenCanvas::s_graphics = g;
    return g;
  }
  struct Text {
    std::u16string text;
    int32_t x, y, anchor, colour;
    bool operator==(const Text&) const = default;
  };
  static std::vector<Text> textsOf(const RecordingGraphics& g) {
    std::vector<Text> texts;
    for (const DrawCall& call : g.of(DrawCall::Text))
      texts.push_back({call.text, call.x, call.y, call.anchor, call.colour});
    return texts;
  }

  GameCanvasScope scope;
  DPtr<RecordingScreen> screen;
};

// Sixty calls 10 ms apart cover 600 ms. A step falls due every 42 ms and is seen at the next call,
// so gaps run up to 50 ms and 600 / 42 gives 14 steps.
TEST_F(GameLibStepTest, CallsTenMillisecondsApartStepEveryFortyTwo) {
  std::vector<int64_t> stepTimes;
  for (int i = 0; i < 60; ++i) {
    Call result = call(10);
    EXPECT_EQ(result.painted, result.ticked) << "a due step is painted, nothing else is";
    if (result.ticked) stepTimes.push_back(lang::DSystem::currentTimeMillis(0));
  }
  ASSERT_EQ(stepTimes.size(), 14u);  // 600 ms
  for (size_t i = 1; i < stepTimes.size(); ++i)
    EXPECT_LE(stepTimes[i] - stepTimes[i - 1], 50) << "every fifth call at the latest";
}

TEST_F(GameLibStepTest, AHalfSecondStallIsWorkedOffOneStepPerCall) {
  // 500 ms covers 11 intervals of 42 ms, worked off one per call: this call and ten more.
  EXPECT_TRUE(call(500).ticked);
  for (int i = 1; i < 11; ++i) EXPECT_TRUE(call().ticked) << "call " << i;
  EXPECT_FALSE(call().ticked) << "the clock has caught up";
  EXPECT_EQ(screen->ticks, 11);
}

TEST_F(GameLibStepTest, ASecondStallDropsTheBacklog) {
  // After a stall this long, one step runs and the backlog is dropped rather than worked off.
  EXPECT_TRUE(call(1000).ticked);
  EXPECT_FALSE(call().ticked);
  // After the drop the next step waits 84 ms, so 83 falls one short and 84 ticks.
  EXPECT_FALSE(call(83).ticked);
  EXPECT_TRUE(call(1).ticked) << "two intervals after the drop";
}

TEST_F(GameLibStepTest, ASlowCallSuppressesThePaintOfTheNextStep) {
  struct Case {
    uint64_t cost;
    bool nextPainted;
  };
  // A tick costing 51 ms keeps the next paint; 52 ms or more drops it.
  for (const Case test : {Case{51, true}, Case{52, false}, Case{60, false}}) {
    SCOPED_TRACE(test.cost);
    GameLib::restartClock();
    screen->tickCost = test.cost;
    EXPECT_TRUE(call(42).ticked);
    screen->tickCost = 0;
    // The gap sets the second call at the same clock reading whatever the tick cost.
    EXPECT_EQ(call(42 - test.cost + 42).painted, test.nextPainted);
    EXPECT_TRUE(call(42).painted) << "only the call just before counts";
  }
}

TEST_F(GameLibStepTest, AStepTakesOneQueuedKeyBeforeTheTick) {
  // Both keys are queued; each due step takes one of them.
  scope.canvas->keyPressed(37);
  scope.canvas->keyPressed(39);
  call(42);
  EXPECT_EQ(ScreenCanvas::s_keyCode, 37);
  call();
  EXPECT_EQ(ScreenCanvas::s_keyCode, 37) << "no step due, no key";
  call(42);
  EXPECT_EQ(ScreenCanvas::s_keyCode, 39);
}

TEST_F(GameLibStepTest, TheRefusalPageEndsOnTheLeftSoftKey) {
  // With the resolution refused, steps draw the refusal page and never tick the screen.
  GameLib::s_resolutionSupported = false;
  call(42);
  EXPECT_EQ(screen->ticks, 0);
  EXPECT_EQ(scope.application->isRunning(), 1);
  scope.canvas->keyPressed(10000);
  // A call with no step due still acts on the key, releasing the screen and ending the
  // application.
  call();
  EXPECT_EQ(screen->releases, 1);
  EXPECT_FALSE(GameLib::s_currentGame);
  EXPECT_EQ(scope.application->isRunning(), 0);
}

TEST_F(GameLibStepTest, TheRefusalPageSaysWhyInBlackWithExitAndEndsOnAPointerPress) {
  GameLib::s_resolutionSupported = false;
  DPtr<RecordingGraphics> g = recordDraws();
  call(42);
  // Lines sit one font height plus 5 apart, centred on (120, 160), the middle of 240x320.
  const int32_t line = microedition::lcdui::DFont::getDefaultFont()->getHeight() + 5;
  const int32_t centred = 1 | 16;
  const std::vector<Text> expected = {{u"This screen", 120, 160 - line, centred, 0},
                                      {u"resolution is", 120, 160, centred, 0},
                                      {u"not supported!", 120, 160 + line, centred, 0},
                                      {u"Exit", 1, 319, 4 | 32, 0}};
  EXPECT_EQ(textsOf(*g), expected);
  EXPECT_EQ(scope.application->isRunning(), 1);
  // The press lands at (200, 10), away from the Exit label, and still ends the page.
  scope.canvas->pointerPressed(200, 10);
  call();
  EXPECT_EQ(screen->releases, 1);
  EXPECT_EQ(scope.application->isRunning(), 0);
}

// Two pixels in from the left edge, which would cut the first letter.
TEST_F(GameLibStepTest, TheSplashWritesTheVersionInBlackAtTheTopLeftCorner) {
  GameLib::s_gameHooks.newGame = [] { return DPtr<GameScreen>(new RecordingScreen()); };
  GameLib::s_versionText = u"v1.4.3";
  DPtr<RecordingGraphics> g = recordDraws();
  GameLib::showLogo();
  EXPECT_EQ(textsOf(*g), (std::vector<Text>{{u"v1.4.3", 2, 0, 0, 0}}));
  // Cleared so no later test inherits the version text.
  GameLib::s_versionText = nullptr;
}

TEST_F(GameLibStepTest, ARepaintLeavesTheFullClipAndWhite) {
  DPtr<RecordingGraphics> g = recordDraws();
  // A colour and clip that repaintNow must undo.
  g->setColor(0x123456);
  g->setClip(5, 6, 7, 8);
  GameLib::repaintNow();
  EXPECT_EQ(screen->paints, 1);
  EXPECT_EQ(g->getColor(), 0xFFFFFF);
  EXPECT_EQ(g->getClipX(), 0);
  EXPECT_EQ(g->getClipY(), 0);
  EXPECT_EQ(g->getClipWidth(), 240);
  EXPECT_EQ(g->getClipHeight(), 320);
}

TEST_F(GameLibStepTest, StartingAGameMakesTheStaticsOnceAndRestartsTheClock) {
  static int statics = 0;
  statics = 0;
  GameLib::s_gameHooks.newGame = [] { return DPtr<GameScreen>(new RecordingScreen()); };
  GameLib::s_gameHooks.initGameStatics = [] {
    ++statics;
    GameScreen::s_sinTable = new DintArray(91);
  };
  // Moves the clock so the check below shows that startGame restarted it.
  scope.clock.advance(700);
  GameLib::startGame();
  EXPECT_EQ(screen->releases, 1) << "the old screen is released";
  DPtr<RecordingScreen> first = static_cast<RecordingScreen*>(GameLib::s_currentGame.get());
  EXPECT_EQ(first->loads, 1);
  EXPECT_EQ(GameLib::s_stepClock, lang::DSystem::currentTimeMillis(0));
  GameLib::startGame();
  EXPECT_EQ(first->releases, 1);
  // Two starts, but the statics are made once.
  EXPECT_EQ(statics, 1);
}

// A screen whose tick sleeps, as one waiting on the clock would.
class SleepingScreen : public RecordingScreen {
 public:
  // Sleeps inside the tick, which must wait in full instead of giving an idle hint.
  void tick() override {
    RecordingScreen::tick();
    lang::DSystem::sleep(1);
  }
};

// Between steps the loop may sleep until the next one falls due: the hint names that tick, late
// steps and dropped backlogs included. A sleep inside a tick, or on the refusal page, lasts as
// asked.
TEST_F(GameLibStepTest, BetweenStepsTheLoopMayIdleUntilTheNextFallsDue) {
  std::vector<uint64_t> deadlines;
  // Records each deadline the loop hands to the idle wait, in place of waiting.
  platform::setHeadlessIdleWait([&](uint64_t deadline) { deadlines.push_back(deadline); });
  // Restores the idle wait and clears the hint even when an ASSERT ends the test early.
  struct Restore {
    ~Restore() {
      platform::setHeadlessIdleWait(nullptr);
      platform::clearIdleHint();
    }
  } restore;
  DPtr<SleepingScreen> sleeper = new SleepingScreen();
  GameLib::s_currentGame = sleeper;
  auto ticks = [&] {
    const int before = sleeper->ticks;
    scope.application->step();
    return sleeper->ticks > before;
  };
  struct Case {
    const char* name;
    uint64_t gap;
  };
  for (const Case test : {Case{"on time", 42}, Case{"late", 50}, Case{"after a stall", 1000}}) {
    SCOPED_TRACE(test.name);
    scope.clock.advance(test.gap);
    deadlines.clear();
    ASSERT_TRUE(ticks());
    EXPECT_TRUE(deadlines.empty()) << "the tick's sleep waited";
    // A sleep outside a tick gives the idle wait the deadline of the next step.
    Sleep(1);
    ASSERT_EQ(deadlines.size(), 1u);
    ASSERT_GT(deadlines[0], GetTickCount());
    // Lands one millisecond before the hinted deadline, where no step may run yet.
    scope.clock.advance(deadlines[0] - 1 - GetTickCount());
    EXPECT_FALSE(ticks()) << "a step before the hint";
    scope.clock.advance(1);
    EXPECT_TRUE(ticks()) << "no step at the hint";
  }
  deadlines.clear();
  // On the refusal page a sleep waits as asked, so no hint is recorded.
  GameLib::s_resolutionSupported = false;
  scope.application->step();
  Sleep(1);
  EXPECT_TRUE(deadlines.empty()) << "the refusal page's sleeps waited";
}

}  // namespace
}  // namespace tqm::gamelib
