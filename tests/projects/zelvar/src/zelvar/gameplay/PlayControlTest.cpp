// Control in play: touch buttons, the pointer, the tilt sensor, the auto and radio bonuses.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "gamelib/FixedPoint.h"
#include "zelvar/gameplay/PlayMath.h"

namespace zelvar::test {
namespace {

using tqm::gamelib::ScreenCanvas;

// The tilt() override returns whatever a case writes into reading, so each tilt case sets the
// sensor value directly.
class FixedTilt : public Accelerometer {
 public:
  int32_t tilt() override { return reading; }
  int32_t reading = 0;
};

// The touch layout is forced on, and the four buttons are put at known 40-pixel squares so that
// touch cases can aim at fixed pixels. Paddle input is cleared so that no earlier move is pending.
class PlayControlTest : public FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    // With this seam returning 1, the touch buttons are read. The follow, nudge, tilt and auto
    // tests set it to 0.
    PlaySeams::touchScreen = [] { return 1; };
    place(kTouchFire, 200, 140);
    place(kTouchPause, 200, 0);
    place(kTouchUp, 0, 120);
    place(kTouchDown, 0, 160);
    Game::s_paddleInput = false;
  }
  static DPtr<TouchButton> button(int32_t index) { return Game::s_touchButtons[index]; }
  // These are the same rectangles the play layout gives the buttons on a 240 x 320 screen, as
  // PlayImagesTest checks after a full load.
  static void place(int32_t index, int32_t x, int32_t y) {
    DPtr<TouchButton> b = button(index);
    b->x = x;
    b->y = y;
    b->width = b->height = 40;
  }
  // The previous x is set equal to x, so the pointer reads as not moving. The nudge cases
  // overwrite it afterwards to fake motion.
  static void press(int32_t x, int32_t y) {
    ScreenCanvas::s_actionFlags.pointerPressed = true;
    ScreenCanvas::s_pointerX = ScreenCanvas::s_pointerPrevX = x;
    ScreenCanvas::s_pointerY = y;
  }
  // This returns a reference to the static flags, so a test can clear a flag before a step and
  // read it after.
  static auto& flags() { return ScreenCanvas::s_actionFlags; }
};

TEST_F(PlayControlTest, ATouchSelectsTheLastEnabledButtonUnderThePointer) {
  struct Case {
    const char* what;
    int32_t x, y;
    bool upEnabled;
    int32_t selected;
    int32_t alsoPressed = -1;
  };
  // Pause at (240, 40) is its far corner, so both far edges count as inside. (10, 160) is the
  // bottom edge of up and the top edge of down: both get pressed, but down, the later one, is
  // returned. Pause needs no enabling here, while fire and the arrows start disabled.
  const Case cases[] = {
      {"fire is not enabled before glue", 210, 150, false, -1},
      {"pause, right edge inclusive", 240, 40, false, kTouchPause},
      {"up when disabled", 10, 130, false, -1},
      {"up when enabled", 10, 130, true, kTouchUp},
      {"the shared edge of up and down goes to down", 10, 160, true, kTouchDown, kTouchUp},
      {"outside", 100, 100, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The two arrows are enabled or disabled together for each case. Fire keeps its default and
    // pause stays enabled.
    button(kTouchUp)->enabled = button(kTouchDown)->enabled = c.upEnabled;
    press(c.x, c.y);
    EXPECT_EQ(controlPaddle(), c.selected);
    // Only the returned button, plus alsoPressed in the shared-edge case, may be marked pressed.
    for (int32_t i = 0; i < kTouchButtonCount; ++i)
      EXPECT_EQ(button(i)->pressed, i == c.selected || i == c.alsoPressed) << i;
  }
  enableTouchButton(kTouchFire, true);
  press(210, 150);
  // The fire flag is cleared first, so the next check shows that selecting the fire button set it.
  flags().fire = false;
  EXPECT_EQ(controlPaddle(), kTouchFire);
  EXPECT_TRUE(flags().fire);
}

TEST_F(PlayControlTest, AHeldUpButtonActsEveryThirdStepAndItsReleaseClearsUp) {
  enableTouchButton(kTouchUp, true);
  press(10, 130);
  std::vector<bool> up;
  for (int32_t i = 0; i < 6; ++i) {
    // Up is cleared before each step, so the vector records which steps set it: the third and
    // sixth of six.
    flags().up = false;
    controlPaddle();
    up.push_back(flags().up);
  }
  EXPECT_EQ(up, (std::vector<bool>{false, false, true, false, false, true}));
  // Letting go of the pointer must clear up and reset the remembered button to -1.
  flags().pointerPressed = false;
  controlPaddle();
  EXPECT_FALSE(flags().up);
  EXPECT_EQ(Game::s_lastTouchButton, -1);
}

TEST_F(PlayControlTest, TheFollowedPointerCentresThePaddleAndKeepsItsSize) {
  PlaySeams::touchScreen = [] { return 0; };
  Game::s_pointerFollow = true;
  // This grows the paddle to size step 2 first, so the check below can show that following the
  // pointer keeps that size.
  enlargePaddle();
  ASSERT_EQ(Paddle::s_sizeStep, 2);
  press(120, 200);
  controlPaddle();
  EXPECT_EQ(Paddle::s_sizeStep, 2) << "a follow must not undo the enlarge";
  EXPECT_EQ(Paddle::s_width, Game::s_paddleWidths[2]);
  // This is the paddle's left edge in pixels relative to the field. It is then divided by the
  // 22-pixel cell in 16.16 fixed point to give Paddle::s_x in cells.
  const int32_t left = 120 - Paddle::s_pixelWidth / 2 - Game::s_fieldX;
  EXPECT_EQ(Paddle::s_x, tqm::gamelib::fpDiv(left << 16, 22 << 16));
  // Following the pointer marks it as steering. The tilt test depends on this flag.
  EXPECT_TRUE(Game::s_pointerSteered);
}

TEST_F(PlayControlTest, TheNudgedPaddleMovesTowardAPointerOffItsCentre) {
  PlaySeams::touchScreen = [] { return 0; };
  struct Case {
    int32_t dx;      // pointer x from the paddle's pixel centre
    int32_t moving;  // the pointer's own move since the last sample
    int32_t expect;  // -1 left, 0 stay, 1 right
  };
  // Within 5 pixels of centre the paddle stays unless the pointer itself moves that way. The ±9
  // entries are markers for one pixel beyond a quarter of the paddle, which moves the paddle even
  // at rest. At -5, a move to the right keeps it still.
  const Case cases[] = {{0, 0, 0},   {-5, 0, 0},  {-5, -1, -1}, {-9, 0, -1},
                        {5, 0, 0},   {5, 1, 1},   {9, 0, 1},    {-5, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << " " << c.moving);
    // The paddle is placed again at 4 cells each time, so every case measures its move from the
    // same start.
    placePaddle(4 * kOne, Game::s_paddleY, 1);
    Game::s_paddleInput = false;
    const int32_t before = Paddle::s_x;
    // A 65-pixel paddle: quarter 16, so 9 is inside the dead zone only with the motion rule.
    const int32_t centre = Paddle::s_pixelX + Paddle::s_pixelWidth / 2;
    const int32_t quarter = Paddle::s_pixelWidth / 4;
    // For the ±9 markers, dx / 9 gives the sign, which is then scaled to quarter + 1 pixels.
    const int32_t x = centre + (c.dx == 9 || c.dx == -9 ? c.dx / 9 * (quarter + 1) : c.dx);
    press(x, 200);
    // This is set after press, so the pointer's own move since the last sample is x - prevX =
    // moving.
    ScreenCanvas::s_pointerPrevX = x - c.moving;
    controlPaddle();
    const int32_t moved = Paddle::s_x - before;
    EXPECT_EQ(moved > 0 ? 1 : moved < 0 ? -1 : 0, c.expect);
  }
}

TEST_F(PlayControlTest, TiltMovesOnlyPastItsThresholdAndHarderAfterThePointerSteered) {
  DPtr<FixedTilt> tilt = new FixedTilt();
  Game::s_accelerometer = tilt;
  Game::s_tiltControl = true;
  PlaySeams::touchScreen = [] { return 0; };
  struct Case {
    int32_t reading;
    bool steered;
    int32_t expect;
  };
  // Unsteered, 0x1800 stays put and 0x1801 moves either way. After the pointer steered, 0x2000 and
  // 0x18000 stay put and only -0x18001 moves.
  const Case cases[] = {{0x1800, false, 0},   {0x1801, false, 1},   {-0x1801, false, -1},
                        {0x18000, true, 0},   {-0x18001, true, -1}, {0x2000, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.reading);
    placePaddle(4 * kOne, Game::s_paddleY, 1);
    Game::s_paddleInput = false;
    Game::s_pointerSteered = c.steered;
    tilt->reading = c.reading;
    const int32_t before = Paddle::s_x;
    controlPaddle();
    const int32_t moved = Paddle::s_x - before;
    EXPECT_EQ(moved > 0 ? 1 : moved < 0 ? -1 : 0, c.expect);
    // The steered flag survives only the cases where tilt does not move the paddle.
    EXPECT_EQ(Game::s_pointerSteered, c.steered && c.expect == 0);
  }
}

TEST_F(PlayControlTest, TheAutoBonusChasesTheFirstFreeBallAndCarriesGluedOnes) {
  PlaySeams::touchScreen = [] { return 0; };
  startTimedBonus(kTimedAuto);
  placePaddle(4 * kOne, Game::s_paddleY, 1);
  DPtr<ItemBall> glued = startBall(0, kOne, Game::s_ballLimitY, 270);
  glued->glued = true;
  glued->glueOffset = kOne / 2;
  // The glued ball at 1 cell lies left of the paddle at 4 cells. This free ball at 9 cells lies to
  // the right, so a positive shift means it is the chased target.
  startBall(1, 9 * kOne, 3 * kOne, 45);
  controlPaddle();
  EXPECT_GT(Game::s_paddleShift, 0) << "the glued ball on the left is no target";
  // A glued ball is carried along at its glue offset from the paddle's x.
  EXPECT_EQ(glued->x, Paddle::s_x + kOne / 2);
}

TEST_F(PlayControlTest, TheRadioTurnsEveryBallFifteenDegreesWithinATurn) {
  startTimedBonus(kTimedRadio);
  struct Case {
    int32_t angle;
    bool up;
    int32_t after;
  };
  // Angles are in degrees. Up subtracts 15 and down adds 15, wrapping within 360: 5 - 15 gives
  // 350, 350 + 15 gives 5, and 180 - 15 gives 165.
  for (const Case& c : {Case{5, true, 350}, Case{350, false, 5}, Case{180, true, 165}}) {
    startBall(2, 5 * kOne, 2 * kOne, c.angle);
    flags().up = c.up;
    flags().down = !c.up;
    steerByRadio(-1);
    EXPECT_EQ(ball(2)->angle, c.after);
  }
  flags().up = flags().down = false;
  // A press with both arrows off records the pointer's y as the drag start.
  press(50, 200);
  steerByRadio(-1);
  EXPECT_EQ(Game::s_dragStartY, 200);
  flags().pointerDragged = true;
  ScreenCanvas::s_pointerY = 195;
  steerByRadio(-1);
  // 200 to 195 is 5 pixels. At 194 the 6-pixel drag sets up and moves the start to 194, so the
  // next step needs another drag from there.
  EXPECT_FALSE(flags().up) << "5 pixels is not yet a drag";
  ScreenCanvas::s_pointerY = 194;
  steerByRadio(-1);
  EXPECT_TRUE(flags().up);
  EXPECT_EQ(Game::s_dragStartY, 194);
}

}  // namespace
}  // namespace zelvar::test
