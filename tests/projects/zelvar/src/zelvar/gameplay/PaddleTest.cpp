/*
 * Tests the paddle on the shared Paddle and Game statics that PlayFixture sets up: direct and
 * inertial movement, braking under the auto bonus, resizing about the centre, clamped placement,
 * the dip, frame sequences and the reset of bonuses and touch buttons. Each test sets the statics
 * it needs, calls the paddle function and checks the values it changed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PlayFixture.h"
#include "gamelib/ScreenCanvas.h"
#include "zelvar/gameplay/Paddle.h"

namespace zelvar::test {
namespace {

using tqm::gamelib::ScreenCanvas;

class PaddleTest : public PlayFixture {};

// With s_paddleInput off, moves change x directly. They return false when blocked at a wall, and a
// blocked move clears the left action flag. The right wall is at 7 * kOne. A second argument of
// 0x8000 halves the step from 0x4000 to 0x2000.
TEST_F(PaddleTest, DirectMovesStopAtTheWallsAndClearTheInput) {
  Game::s_paddleInput = false;
  Paddle::s_x = kOne;
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(movePaddleLeft(true, 0));
  EXPECT_EQ(Paddle::s_x, 0);
  ScreenCanvas::s_actionFlags.left = true;
  EXPECT_FALSE(movePaddleLeft(true, 0));
  EXPECT_EQ(Paddle::s_x, 0);
  EXPECT_FALSE(ScreenCanvas::s_actionFlags.left);

  // Reaching the right wall exactly already counts as hitting it.
  Paddle::s_x = 7 * kOne - 0x4000;
  EXPECT_FALSE(movePaddleRight(true, 0));
  EXPECT_EQ(Paddle::s_x, 7 * kOne);
  Paddle::s_x = 5 * kOne;
  EXPECT_TRUE(movePaddleRight(true, 0x8000));
  EXPECT_EQ(Paddle::s_x, 5 * kOne + 0x2000);
}

// With input on, movePaddleRight only raises s_paddleShift by 0x2000, capped at 0x6000, and x
// stays put. Each updatePaddle then lowers the shift by 0x800 before moving by it, giving 0x5800
// first and stopping at zero.
TEST_F(PaddleTest, InertiaBuildsByHalfStepsAndDecaysByAnEighth) {
  Game::s_paddleInput = true;
  Paddle::s_x = 2 * kOne;
  std::vector<int32_t> velocities;
  for (int i = 0; i < 4; ++i) {
    movePaddleRight(true, 0);
    velocities.push_back(Game::s_paddleShift);
  }
  EXPECT_EQ(velocities, (std::vector<int32_t>{0x2000, 0x4000, 0x6000, 0x6000}));
  EXPECT_EQ(Paddle::s_x, 2 * kOne);
  std::vector<int32_t> moves;
  for (int i = 0; i < 14; ++i) {
    const int32_t before = Paddle::s_x;
    updatePaddle();
    moves.push_back(Paddle::s_x - before);
  }
  EXPECT_EQ(moves, (std::vector<int32_t>{0x5800, 0x5000, 0x4800, 0x4000, 0x3800, 0x3000, 0x2800,
                                         0x2000, 0x1800, 0x1000, 0x800, 0, 0, 0}));
  EXPECT_EQ(Game::s_paddleShift, 0);
}

// A rightward shift is braked by a leftward move. It is zeroed when the first argument is false
// and halved to 0x2000 when it is true.
TEST_F(PaddleTest, TheAutoBonusBrakesAPaddleMovingAway) {
  startTimedBonus(kTimedAuto);
  Game::s_paddleShift = 0x4000;
  movePaddleLeft(false, 0);
  EXPECT_EQ(Game::s_paddleShift, 0);
  Game::s_paddleShift = 0x4000;
  movePaddleLeft(true, 0);
  EXPECT_EQ(Game::s_paddleShift, 0x2000);
}

// Step 0 is 0x25174 wide, step 1 is 3 * kOne and step 2 is 4 * kOne. Resizing keeps the centre, so
// from 4 * kOne growing from 3 to 4 units gives 3.5 * kOne. The result is clamped so the right
// edge stays within 10 * kOne, turning 6.5 into 6 units. The end steps do not change.
TEST_F(PaddleTest, SizesChangeAboutTheCentreInsideTheField) {
  struct Case {
    int32_t x, step;
    bool enlarge;
    int32_t newX, newWidth;
  };
  const Case cases[] = {
      {7 * kOne, 1, true, 6 * kOne, 4 * kOne},
      {4 * kOne, 1, true, 3 * kOne + kOne / 2, 4 * kOne},
      {0, 1, false, 0x5746, 0x25174},
      {0, 0, false, 0, 0x25174},
      {6 * kOne, 2, true, 6 * kOne, 4 * kOne},
  };
  for (const Case& c : cases) {
    placePaddle(c.x, Game::s_paddleY, c.step);
    Paddle::s_x = c.x;
    c.enlarge ? enlargePaddle() : shrinkPaddle();
    EXPECT_EQ(Paddle::s_x, c.newX) << c.x;
    EXPECT_EQ(Paddle::s_width, c.newWidth) << c.x;
  }
}

// The clamp to 6 * kOne uses the step-2 width of 4 units from the earlier placement, not the new
// step-1 width of 3. A step of 7 is limited to 2.
TEST_F(PaddleTest, PlacingClampsWithTheWidthBeforeTheSizeChange) {
  placePaddle(0, Game::s_paddleY, 2);
  placePaddle(6 * kOne + kOne / 2, Game::s_paddleY, 1);
  EXPECT_EQ(Paddle::s_x, 6 * kOne);
  EXPECT_EQ(Paddle::s_width, 3 * kOne);
  placePaddle(5 * kOne, Game::s_paddleY, 7);
  EXPECT_EQ(Paddle::s_x, 5 * kOne);
  EXPECT_EQ(Paddle::s_sizeStep, 2);
  EXPECT_EQ(Paddle::s_pixelX, 10 + 110);
  EXPECT_TRUE(Game::s_paddleInput);
}

// The offset grows to 0x3400, holds for three ticks, then falls back, reaching 0xB00 on the tenth
// tick.
TEST_F(PaddleTest, TheDipSpringsBackOverTenTicks) {
  Paddle::s_dipCountdown = 0;
  dipPaddle();
  std::vector<int32_t> offsets;
  for (int i = 0; i < 10; ++i) {
    updatePaddle();
    offsets.push_back(Paddle::s_y - Paddle::s_restY);
  }
  EXPECT_EQ(offsets, (std::vector<int32_t>{0x1200, 0x2400, 0x2C00, 0x3400, 0x3400, 0x3400, 0x2D00,
                                           0x2600, 0x1880, 0xB00}));
}

// Three bounce ticks hold body frame 2 for two samples. The right frame then runs 1, 1, 1 after
// the move and ends at -1. The left frame stays -1 throughout.
TEST_F(PaddleTest, FramesOfABounceAndOfAMove) {
  Paddle::s_bounceTicks = 3;
  movePaddleRight(true, 0);
  std::vector<int32_t> body;
  std::vector<int32_t> right;
  for (int i = 0; i < 8; ++i) {
    stepPaddleFrames();
    body.push_back(Paddle::s_bodyFrame);
    right.push_back(Paddle::s_rightFrame);
  }
  EXPECT_EQ(body, (std::vector<int32_t>{2, 2, 0, 0, 0, 1, 1, 0}));
  EXPECT_EQ(right, (std::vector<int32_t>{0, 1, 1, 1, 0, 0, 0, -1}));
  EXPECT_EQ(Paddle::s_leftFrame, -1);
}

// The reset stops every timed bonus and disables and hides the fire, up and down buttons. The
// pause button keeps its pressed and enabled state.
TEST_F(PaddleTest, ResetTurnsTheBonusesAndTheirButtonsOff) {
  startTimedBonus(kTimedGlue);
  startTimedBonus(kTimedRadio);
  Game::s_touchButtons[kTouchFire]->alpha = 128;
  Game::s_touchButtons[kTouchPause]->pressed = true;
  resetPaddleState();
  for (int32_t slot = 0; slot < kTimedBonusCount; ++slot) EXPECT_FALSE(timedBonusRunning(slot));
  for (int32_t index : {kTouchFire, kTouchUp, kTouchDown}) {
    DPtr<TouchButton> button = Game::s_touchButtons[index];
    EXPECT_FALSE(button->enabled);
    EXPECT_EQ(button->alpha, 0);
  }
  EXPECT_TRUE(Game::s_touchButtons[kTouchPause]->pressed);
  EXPECT_TRUE(Game::s_touchButtons[kTouchPause]->enabled);
}

}  // namespace
}  // namespace zelvar::test
