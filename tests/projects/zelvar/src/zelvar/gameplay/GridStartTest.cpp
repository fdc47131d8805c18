// Arriving in a grid: balls carried over, sensors and teleports indexed, the scroll in and out,
// and the cell animation counters.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "zelvar/gameplay/GameState.h"
#include "zelvar/gameplay/PlayMath.h"

namespace zelvar::test {
namespace {

using Rows = std::vector<std::string>;

// Amount added to the paddle-centred ball position in restX; the carried-ball and fresh-ball
// expectations both use it.
constexpr int32_t kRestOffset = 0x1A00;

class GridStartTest : public FlowFixture {
 protected:
  // Loads two one-row grids and sets the target to grid 1. Unless a test overrides s_gridIndex or
  // s_targetGrid, each startGrid call moves from grid 0 to grid 1.
  void SetUp() override {
    FlowFixture::SetUp();
    loadGrids({{"....a....."}, {"....a....."}}, 0);
    Game::s_targetGrid = 1;
  }
  // Expected x of a ball at rest on the paddle: the paddle's centre (x plus half the width), moved
  // left by the ball radius, plus kRestOffset.
  static int32_t restX() {
    return Paddle::s_x + Paddle::s_width / 2 - Game::s_ballRadius + kRestOffset;
  }
  // Counts over the whole pool, projectile slots included, so a stray extra ball anywhere fails
  // the one-ball checks.
  static int32_t activeBalls() {
    int32_t n = 0;
    for (int32_t i = 0; i < Game::s_balls->length; ++i) n += ball(i)->active ? 1 : 0;
    return n;
  }
};

// The boundary is at y == r. A ball at y = r stays in the old grid, while y = r - 1 already counts
// as leaving through the top. The slot returned by ordinaryBallCount() is the first past the
// ordinary balls, and it is not carried even when above the top.
TEST_F(GridStartTest, OnlyBallsThatLeftThroughTheTopLandOnTheNewPaddle) {
  const int32_t r = Game::s_ballRadius;
  const int32_t projectile = ordinaryBallCount();
  struct Case {
    const char* what;
    int32_t slot;
    int32_t y;
    bool carried;
  };
  const Case cases[] = {
      {"inside the grid", 3, r, false},
      {"above the top", 3, r - 1, true},
      {"far above", 0, -3 * kOne, true},
      {"a projectile above", projectile, -kOne, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case resets the grid index and takes a fresh pool, so no ball from an earlier case is
    // counted.
    Game::s_gridIndex = 0;
    Game::s_balls = newBallPool();
    DPtr<ItemBall> b = startBall(c.slot, 2 * kOne, c.y, 300);
    // Both flags are set so the test can tell which one a carried ball keeps and which it loses.
    b->ghost = true;
    b->fire = true;
    startGrid();
    if (c.carried) {
      EXPECT_TRUE(b->active);
      EXPECT_EQ(activeBalls(), 1) << "no extra ball 0";
      EXPECT_EQ(b->x, restX());
      EXPECT_EQ(b->y, Game::s_ballLimitY);
      EXPECT_FALSE(b->ghost);
      EXPECT_TRUE(b->fire) << "only the ghost flag is dropped";
      // The carried ball gets a new angle somewhere in 221..319 inclusive, so only the range is
      // checked.
      EXPECT_GE(b->angle, 221);
      EXPECT_LE(b->angle, 319);
      // All three history slots are reset to the landing point.
      for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(b->xHistory[i], b->x);
        EXPECT_EQ(b->yHistory[i], b->y);
      }
    } else {
      // When nothing came over, ball 0 starts at the rest position instead. The slot-0 check is
      // skipped because b would then be ball 0 itself.
      EXPECT_EQ(activeBalls(), 1);
      EXPECT_TRUE(ball(0)->active) << "ball 0 starts when none came over";
      EXPECT_EQ(ball(0)->x, restX());
      if (c.slot != 0) {
        EXPECT_FALSE(b->active);
      }
    }
  }
}

// A null pool with grid index -1 is the fresh-level path. startGrid allocates s_ballLimit slots,
// centres the paddle on 5 * kOne and derives its pixel x from the field origin. It leaves
// s_previousGrid at -1 and enters GS_SCROLL_TO_READY.
TEST_F(GridStartTest, AFreshLevelStartsBallZeroOnTheCentredPaddle) {
  Game::s_balls = nullptr;
  Game::s_gridIndex = -1;
  Game::s_targetGrid = 0;
  Paddle::s_x = 0;
  startGrid();
  EXPECT_EQ(Paddle::s_x, 5 * kOne - Paddle::s_width / 2);
  EXPECT_EQ(Paddle::s_pixelX, pixelsOf(Paddle::s_x) + Game::s_fieldX);
  EXPECT_EQ(Game::s_balls->length, Game::s_ballLimit);
  EXPECT_EQ(activeBalls(), 1);
  EXPECT_TRUE(ball(0)->active);
  EXPECT_EQ(Game::s_previousGrid, -1);
  EXPECT_TRUE(Game::s_readyHint);
  EXPECT_TRUE(Game::s_gridStarted);
  EXPECT_EQ(Game::s_autoSpeedTimer, 30000 / 30);
  EXPECT_EQ(Game::s_gameState, GS_SCROLL_TO_READY);
}

// Only the net is stopped, and its tick count is zeroed. The radio and gun keep running, and the
// radio's count is the one it was started with.
TEST_F(GridStartTest, TheNetEndsWithItsGridWhileOtherTimedBonusesRunOn) {
  startTimedBonus(kTimedNet);
  startTimedBonus(kTimedRadio);
  startTimedBonus(kTimedGun);
  Game::s_gridIndex = 0;
  startGrid();
  EXPECT_FALSE(timedBonusRunning(kTimedNet));
  EXPECT_EQ(timedBonusTicks(kTimedNet), 0);
  EXPECT_TRUE(timedBonusRunning(kTimedRadio));
  EXPECT_EQ(timedBonusTicks(kTimedRadio), 14280 / 30);
  EXPECT_TRUE(timedBonusRunning(kTimedGun));
}

// Bits 8 and up of (0,0) are set beforehand; startGrid clears them, leaving 7. Bits 16 and up then
// hold each cell's index in its list. Entries are numbered in row order, so the first teleport
// (9,0) and the first sensor (0,0) carry 0 there. Sensor kinds come out as 0, 2, 1 in that order.
// The teleport at (3,1) is effect 1, timed from entry 3 of the effect tables, and starts with its
// cycle done. Reloading a plain grid empties both lists.
TEST_F(GridStartTest, SensorsAndTeleportsAreIndexedInRowOrderWithTheirCapsuleBitsCleared) {
  loadGrids({{"x........T", "...T....zy"}}, 0);
  cellAt(0, 0) |= 5 << 8;
  Game::s_targetGrid = 0;
  startGrid();
  EXPECT_EQ(cellAt(0, 0), 7);
  EXPECT_EQ(cellAt(9, 0), 11);
  EXPECT_EQ(cellAt(3, 1), 11 | 1 << 16);
  EXPECT_EQ(cellAt(8, 1), 9 | 1 << 16);
  EXPECT_EQ(cellAt(9, 1), 8 | 2 << 16);
  ASSERT_EQ(Game::s_sensors->length, 3);
  EXPECT_EQ(DPtr<ItemSensor>(Game::s_sensors[0])->kind, 0);
  EXPECT_EQ(DPtr<ItemSensor>(Game::s_sensors[1])->kind, 2);
  EXPECT_EQ(DPtr<ItemSensor>(Game::s_sensors[2])->kind, 1);
  ASSERT_EQ(Game::s_cellEffects->length, 2);
  DPtr<ItemEffect> portal = Game::s_cellEffects[1];
  EXPECT_EQ(portal->kind, kEffectGlue);
  EXPECT_EQ(portal->column, 3);
  EXPECT_EQ(portal->row, 1);
  EXPECT_EQ(portal->frameCount, Game::s_effectFrameCounts[3]) << "a teleport recharges";
  EXPECT_EQ(portal->ticksPerFrame, Game::s_effectFrameTicks[3]);
  EXPECT_TRUE(portal->cycleDone) << "ready from the start";

  loadGrids({{"....a....."}}, 0);
  startGrid();
  EXPECT_EQ(Game::s_sensors->length, 0);
  EXPECT_EQ(Game::s_cellEffects->length, 0);
}

// The step is the distance divided by 20, truncated toward zero, with a minimum magnitude of 1 for
// any nonzero distance. For example, 137 / 20 = 6.85 gives 6, 19 gives 1 and 0 gives 0.
TEST_F(GridStartTest, AScrollStepIsATwentiethOfTheWayAndAtLeastOnePixel) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 0},   {5, 1},    {-5, -1},  {19, 1},
                                               {-19, -1}, {20, 1},  {-20, -1}, {40, 2},
                                               {137, 6},  {-137, -6}};
  for (const auto& [distance, step] : cases) EXPECT_EQ(scrollStepOf(distance), step) << distance;
}

// A start from -1 or a move to a lower grid plays sound 9, with layers B and C both at the panel
// y. A move to a higher grid plays sound 10, with B at p - h and C at -h. Layer A always starts
// where B does.
TEST_F(GridStartTest, TheViewScrollsInWithEveryLayerLandingOnItsTarget) {
  struct Case {
    int32_t from;
    int32_t to;
    int32_t sound;
    int32_t steps;
  };
  const int32_t p = Game::s_panelY;
  const int32_t h = Game::s_fieldY + 6 * Game::s_unitPx;
  // From above every layer travels 280 pixels by 14; from below the balls 137 by 6.
  for (const Case& c : {Case{-1, 0, 9, 20}, Case{0, 1, 10, 23}, Case{1, 0, 9, 20}}) {
    SCOPED_TRACE(testing::Message() << c.from << "->" << c.to);
    Game::s_gridIndex = c.from;
    Game::s_targetGrid = c.to;
    startGrid();
    EXPECT_EQ(sounds(), std::vector<int32_t>{c.sound});
    const bool climbing = c.from != -1 && c.to > c.from;
    EXPECT_EQ(Game::s_scrollB.value, climbing ? p - h : p);
    EXPECT_EQ(Game::s_scrollC.value, climbing ? -h : p);
    EXPECT_EQ(Game::s_scrollA.value, Game::s_scrollB.value);
    int32_t steps = 0;
    // The 500-tick cap turns a scroll that never finishes into a failed count instead of an
    // endless loop.
    while (Game::s_gameState == GS_SCROLL_TO_READY && steps < 500) {
      GamePlay::tick();
      ++steps;
    }
    EXPECT_EQ(Game::s_gameState, GS_READY);
    EXPECT_EQ(steps, c.steps);
    for (const ScrollOffset* offset :
         {&Game::s_scrollA, &Game::s_scrollB, &Game::s_scrollC})
      EXPECT_EQ(offset->value, 0);
  }
}

// Velocity, drift and all three offsets are reset per case. At +kOne/2 the scroll gains a pixel
// every second step. At -kOne/2 it loses a whole pixel on every step, so rounding is not symmetric
// about zero.
TEST_F(GridStartTest, TheBackgroundDriftsByWholePixelsDroppingTheFraction) {
  struct Case {
    int32_t velocity;
    std::vector<int32_t> scroll;
  };
  const Case cases[] = {{kOne / 2, {0, 1, 1, 2, 2, 3}}, {-kOne / 2, {-1, -2, -3, -4, -5, -6}}};
  for (const Case& c : cases) {
    Game::s_backgroundScroll = 0;
    Game::s_scrollDrift = 0;
    Game::s_scrollA = Game::s_scrollB = Game::s_scrollC = {0, 1000, 1};
    Game::s_scrollVelocity = c.velocity;
    std::vector<int32_t> seen;
    for (size_t i = 0; i < c.scroll.size(); ++i) {
      stepScroll();
      seen.push_back(Game::s_backgroundScroll);
    }
    EXPECT_EQ(seen, c.scroll) << c.velocity;
  }
}

// Two steps are taken per sample because every kind's frame lasts 2 ticks. Kinds 0 and 1 bounce
// between their end frames (1, 2, 1, 0 for three frames), and a single frame stays at 0. Kind 4
// wraps from its last frame back to 0. Only four direction entries are set, one per kind starting
// forward.
TEST_F(GridStartTest, CellFramesPingPongForBlocksAndLoopForTheOthers) {
  struct Case {
    int32_t kind;
    int32_t count;
    std::vector<int32_t> frames;
  };
  const Case cases[] = {
      {0, 1, {0, 0, 0, 0}},
      {0, 2, {1, 0, 1, 0}},
      {1, 3, {1, 2, 1, 0, 1, 2}},
      {4, 3, {1, 2, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << "/" << c.count);
    Game::s_kindAnimTimers = ints({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Game::s_kindAnimFrames = ints({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Game::s_kindAnimDirections = ints({1, 1, 1, 1});
    Game::s_animFrameCounts[c.kind] = c.count;
    Game::s_animFrameTicks[c.kind] = 2;
    std::vector<int32_t> seen;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      stepCellAnimation();
      stepCellAnimation();
      seen.push_back(Game::s_kindAnimFrames[c.kind]);
    }
    EXPECT_EQ(seen, c.frames);
  }
}

}  // namespace
}  // namespace zelvar::test
