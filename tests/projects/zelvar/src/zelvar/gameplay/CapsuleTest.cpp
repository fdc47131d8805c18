/*
 * Checks falling bonus capsules and what catching each capsule kind does to play. Tests drive play
 * through updatePaddle ticks and applyCaughtBonus, then read the Game and Paddle statics that play
 * keeps. capsuleAt builds a capsule for the catch-box cases. activeOrdinaryBalls counts live balls
 * in the ordinary entries only, so companions from a split show up in it but a mine or a shot does
 * not. Timed bonuses are seen through timedBonusTicks and timedBonusRunning, keyed by their kTimed
 * slot.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PlayFixture.h"
#include "support/LargestAllocation.h"
#include "zelvar/gameplay/BonusKind.h"
#include "zelvar/gameplay/CaughtBonus.h"
#include "zelvar/gameplay/ItemBonus.h"

namespace zelvar::test {
namespace {

class CapsuleTest : public PlayFixture {
 protected:
  // Sets only x and y; every other field keeps ItemBonus's default, so isCaught judges the capsule
  // by position alone.
  static ItemBonus capsuleAt(int32_t x, int32_t y) {
    ItemBonus capsule;
    capsule.x = x;
    capsule.y = y;
    return capsule;
  }
  // Counts indices below ordinaryBallCount only, so entries from there up to s_ballLimit, such as
  // the mine's entry 15, are never counted.
  static int32_t activeOrdinaryBalls() {
    int32_t count = 0;
    for (int32_t i = 0; i < ordinaryBallCount(); ++i) count += ball(i)->active ? 1 : 0;
    return count;
  }
};

TEST_F(CapsuleTest, AStraightFallSpeedsUpToItsCapAndLeavesBelowTheFloor) {
  ItemBonus capsule;
  // At angle 90 the whole speed goes into vy, and init halves it: 0x3800 / 2 = 0x1C00, with vx 0.
  capsule.init(5 * kOne, 0, 90, 0x3800, kBonusNet);
  EXPECT_EQ(capsule.vx, 0);
  EXPECT_EQ(capsule.vy, 0x1C00);
  int32_t falls = 0;
  while (!capsule.fall()) ++falls;
  EXPECT_EQ(capsule.x, 5 * kOne);
  EXPECT_EQ(capsule.vy, 0x8000);
  EXPECT_GT(capsule.y, Game::s_bonusFloorY);
  EXPECT_EQ(falls, 35);

  // From just under the 0x8000 cap, one step adds 0x400 and reaches 0x83FF; the expectation pins
  // that this step is taken in full.
  capsule.vy = 0x7FFF;
  capsule.fall();
  EXPECT_EQ(capsule.vy, 0x83FF);
  // Placing the capsule exactly vy short of the floor, the check expects it still in play after
  // this step.
  capsule.y = Game::s_bonusFloorY - capsule.vy;
  EXPECT_FALSE(capsule.fall());
}

TEST_F(CapsuleTest, SideBoundsMirrorTheCapsuleAndKeepItsSpeed) {
  ItemBonus capsule;
  capsule.x = kOne + 0x100;
  capsule.vx = -0x1000;
  // Moving by -0x1000 would take x to kOne - 0xF00, past the left side, so the step reverses vx
  // and moves from the start by the new speed: kOne + 0x100 + 0x1000 = kOne + 0x1100.
  capsule.fall();
  EXPECT_EQ(capsule.vx, 0x1000);
  EXPECT_EQ(capsule.x, kOne + 0x1100);
  capsule.x = 9 * kOne - 0x800;
  // On the right, 9 * kOne - 0x800 + 0x1000 would pass 9 * kOne, so vx flips back and x becomes 9
  // * kOne - 0x800 - 0x1000.
  capsule.fall();
  EXPECT_EQ(capsule.vx, -0x1000);
  EXPECT_EQ(capsule.x, 9 * kOne - 0x1800);
}

TEST_F(CapsuleTest, TheCatchBoxIsStrict) {
  const int32_t left = Paddle::s_x;
  const int32_t right = Paddle::s_x + Paddle::s_width;
  const int32_t top = Paddle::s_y;
  struct Case {
    int32_t x, y;
    bool caught;
  };
  // x must lie strictly between left - kOne and right + kOne, and y strictly between top - kOne /
  // 2 and top + kOne / 2 + 0xAAAA; each bound is paired with the value one unit inside it.
  const Case cases[] = {
      {left - kOne, top, false},          {left - kOne + 1, top, true},
      {right + kOne, top, false},         {right + kOne - 1, top, true},
      {6 * kOne, top - kOne / 2, false},  {6 * kOne, top - kOne / 2 + 1, true},
      {6 * kOne, top + kOne / 2 + 0xAAAA, false}, {6 * kOne, top + kOne / 2 + 0xAAA9, true},
  };
  for (const Case& c : cases) EXPECT_EQ(isCaught(capsuleAt(c.x, c.y)), c.caught) << c.x << " " << c.y;
}

TEST_F(CapsuleTest, TimedBonusesRunTheirTicksAndRestartWithoutAddingUp) {
  struct Case {
    int32_t kind, slot, ticks;
  };
  const Case cases[] = {{kBonusGlue, kTimedGlue, 357},   {kBonusAuto, kTimedAuto, 357},
                        {kBonusNet, kTimedNet, 476},     {kBonusClock, kTimedClock, 357},
                        {kBonusRadio, kTimedRadio, 476}, {kBonusGun, kTimedGun, 238},
                        {kBonusTeleport, kTimedTeleport, 238}};
  for (const Case& c : cases) {
    applyCaughtBonus(c.kind);
    for (int i = 0; i < 100; ++i) updatePaddle();
    // A second catch 100 ticks in sets the count back to the full value rather than adding to what
    // is left, so Net reads 476, not 376 + 476.
    applyCaughtBonus(c.kind);
    EXPECT_EQ(timedBonusTicks(c.slot), c.ticks) << c.kind;
    // ticks - 1 further steps leave exactly one tick, so the final updatePaddle is the one that
    // ends the bonus.
    for (int i = 1; i < c.ticks; ++i) updatePaddle();
    EXPECT_TRUE(timedBonusRunning(c.slot)) << c.kind;
    updatePaddle();
    EXPECT_FALSE(timedBonusRunning(c.slot)) << c.kind;
  }
}

TEST_F(CapsuleTest, TheClockAndOtherStatesHoldTheCountdowns) {
  startTimedBonus(kTimedNet);
  // Outside GS_PLAYING the countdowns stand still: ten steps in GS_READY leave Net at its full
  // 476.
  Game::s_gameState = GS_READY;
  for (int i = 0; i < 10; ++i) updatePaddle();
  EXPECT_EQ(timedBonusTicks(kTimedNet), 476);
  Game::s_gameState = GS_PLAYING;
  // While the clock runs, the other countdowns are held and the background animation is switched
  // off until the clock's 357 ticks are over.
  startTimedBonus(kTimedClock);
  EXPECT_FALSE(Game::s_backgroundAnimOn);
  for (int i = 0; i < 357; ++i) updatePaddle();
  EXPECT_EQ(timedBonusTicks(kTimedNet), 476);
  EXPECT_FALSE(Game::s_clockBonusOn);
  EXPECT_TRUE(Game::s_backgroundAnimOn);
  // The first step after the clock has ended counts Net down again, 476 to 475.
  updatePaddle();
  EXPECT_EQ(timedBonusTicks(kTimedNet), 475);
}

TEST_F(CapsuleTest, GlueAndRadioDriveTheirButtonsAndGlueLetsTheBallsGo) {
  applyCaughtBonus(kBonusRadio);
  EXPECT_TRUE(Game::s_touchButtons[kTouchUp]->enabled);
  EXPECT_TRUE(Game::s_touchButtons[kTouchDown]->enabled);
  applyCaughtBonus(kBonusGlue);
  EXPECT_TRUE(Game::s_touchButtons[kTouchFire]->enabled);
  // A ball glued at the ball limit line; the glue's end must release it.
  startBall(0, 5 * kOne, Game::s_ballLimitY, 270)->glued = true;
  for (int i = 0; i < 357; ++i) updatePaddle();
  EXPECT_FALSE(ball(0)->glued);
  EXPECT_FALSE(Game::s_touchButtons[kTouchFire]->enabled);
  // Radio and glue were caught together, and 357 + 119 = 476 is the radio's count, so this step
  // also ends the radio and disables its buttons.
  for (int i = 0; i < 119; ++i) updatePaddle();
  EXPECT_FALSE(Game::s_touchButtons[kTouchUp]->enabled);
}

TEST_F(CapsuleTest, TheGunCycleAndItsEnd) {
  applyCaughtBonus(kBonusGun);
  std::vector<int32_t> cycle;
  for (int i = 0; i < 30; ++i) {
    updatePaddle();
    cycle.push_back(Game::s_gunCycle);
  }
  // The cycle counts up from -10 to -2, then down from 10 to 2, and repeats every 18 ticks.
  EXPECT_EQ(cycle, (std::vector<int32_t>{-10, -9, -8, -7, -6, -5, -4, -3, -2, 10, 9, 8, 7, 6, 5,
                                         4,   3,  2,  -10, -9, -8, -7, -6, -5, -4, -3, -2, 10, 9, 8}));
  setGunSway(true);
  std::vector<int32_t> sway;
  for (int i = 0; i < 9; ++i) {
    updatePaddle();
    sway.push_back(Game::s_gunSway);
  }
  EXPECT_EQ(sway.front(), 0x7000);
  EXPECT_EQ(sway.back(), 0);
  // The gun runs 238 ticks; after 30 + 9 + 238 steps it has run out and the cycle is back at 0.
  for (int i = 0; i < 238; ++i) updatePaddle();
  EXPECT_EQ(Game::s_gunCycle, 0);
}

TEST_F(CapsuleTest, ModesAndSpeedAndSize) {
  startBall(0, 5 * kOne, 3 * kOne, 270);
  applyCaughtBonus(kBonusGhost);
  EXPECT_TRUE(ball(0)->ghost);
  // Ghost and ice exclude each other: catching ice clears ghost on the ball that had it.
  applyCaughtBonus(kBonusIce);
  EXPECT_FALSE(ball(0)->ghost);
  EXPECT_TRUE(ball(0)->ice);
  EXPECT_TRUE(ball(3)->ice) << "every ordinary entry takes the mode";
  EXPECT_FALSE(ball(15)->ice);

  // The level starts at 0 and stays within 0..3: a speed-down at 0 and the fourth speed-up change
  // nothing.
  std::vector<int32_t> levels;
  for (int32_t kind : {kBonusSpeedDown, kBonusSpeedUp, kBonusSpeedUp, kBonusSpeedUp, kBonusSpeedUp,
                       kBonusSpeedDown}) {
    applyCaughtBonus(kind);
    levels.push_back(Game::s_speedLevel);
  }
  EXPECT_EQ(levels, (std::vector<int32_t>{0, 1, 2, 3, 3, 2}));
  applyCaughtBonus(kBonusEnlarge);
  EXPECT_EQ(Paddle::s_sizeStep, 2);
  applyCaughtBonus(kBonusShrink);
  // Three shrinks from size step 2 stop at 0 and go no lower.
  applyCaughtBonus(kBonusShrink);
  applyCaughtBonus(kBonusShrink);
  EXPECT_EQ(Paddle::s_sizeStep, 0);
  // No expectation follows: the call only has to return for kind 16.
  applyCaughtBonus(16);
}

TEST_F(CapsuleTest, ThreeBallsSplitsEveryBallActiveBeforeTheCatch) {
  startBall(0, 2 * kOne, 3 * kOne, 5);
  startBall(2, 6 * kOne, 4 * kOne, 350);
  applyCaughtBonus(kBonusThreeBalls);
  std::vector<int32_t> angles;
  for (int32_t i = 0; i < ordinaryBallCount(); ++i)
    if (ball(i)->active) angles.push_back(ball(i)->angle);
  // Each active ball keeps its angle, and its companions take free entries in order at its angle
  // -15 and +15, modulo 360: ball 0 at 5 gives 350 (entry 1) and 20 (entry 3); ball 2 at 350 gives
  // 335 (entry 4) and 5 (entry 5). Companions are not split again.
  EXPECT_EQ(angles, (std::vector<int32_t>{5, 350, 350, 20, 335, 5}));
  EXPECT_EQ(ball(4)->x, 6 * kOne);

  // With every ordinary entry taken, the split has nowhere to put companions and must not spill
  // into the entries above ordinaryBallCount.
  for (int32_t i = 0; i < ordinaryBallCount(); ++i) startBall(i, kOne, kOne, 90);
  applyCaughtBonus(kBonusThreeBalls);
  EXPECT_EQ(activeOrdinaryBalls(), ordinaryBallCount());
  for (int32_t i = ordinaryBallCount(); i < Game::s_ballLimit; ++i) EXPECT_FALSE(ball(i)->active);
}

TEST_F(CapsuleTest, AMineLeavesFromThePaddleCentreWhileAProjectileEntryIsFree) {
  // The centre is 6.6875 cells; the mine leaves from its whole part.
  Paddle::s_x = 5 * kOne + 0x3000;
  ASSERT_EQ(Paddle::s_width, 3 * kOne);
  applyCaughtBonus(kBonusMine);
  DPtr<ItemBall> mine = ball(15);
  EXPECT_TRUE(mine->isMine());
  // With kOne = 6.6875 cells' worth of fraction dropped, the mine leaves at 6 * kOne, one cell
  // above the paddle, heading at angle 270.
  EXPECT_EQ(mine->x, 6 * kOne);
  EXPECT_EQ(mine->y, Paddle::s_y - kOne);
  EXPECT_EQ(mine->angle, 270);
  // With entries 16 and up taken and the first mine still in entry 15, a second mine finds no free
  // projectile entry and must not fall back to an ordinary one.
  for (int32_t i = 16; i < Game::s_ballLimit; ++i) startBall(i, 0, 0, 0);
  applyCaughtBonus(kBonusMine);
  EXPECT_EQ(activeOrdinaryBalls(), 0);
}

// A catch happens inside a play step, which stays off the heap: no kind of capsule allocates,
// with balls to split and free entries for their companions and the mine.
TEST_F(CapsuleTest, CatchingAnyCapsuleAllocatesNothing) {
  if (!LargestAllocation::available()) GTEST_SKIP() << "needs AddressSanitizer's allocation hook";
  startBall(0, 2 * kOne, 3 * kOne, 5);
  startBall(2, 6 * kOne, 4 * kOne, 350);
  std::vector<int32_t> allocating;
  // A fresh LargestAllocation for each kind counts only that one catch's allocations.
  for (int32_t kind = kBonusGhost; kind <= kBonusTeleport; ++kind) {
    LargestAllocation allocations;
    applyCaughtBonus(kind);
    if (allocations.count() > 0) allocating.push_back(kind);
  }
  EXPECT_EQ(allocating, std::vector<int32_t>{});
  // Two started balls plus two companions each, made by the three-balls catch in the loop.
  EXPECT_EQ(activeOrdinaryBalls(), 6) << "the split made its companions";
}

}  // namespace
}  // namespace zelvar::test
