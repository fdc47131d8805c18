/*
 * Turns one play step of input into paddle moves and ball turns. It reads the shared action flags
 * and also writes them: touch buttons set fire, up and down, and the panel's pause area sets the
 * left soft key. controlPaddle threads a moved flag through each input source, so later sources
 * know whether the paddle already moved. The auto bonus chases a ball only when nothing else
 * moved, and glued balls are carried last, once the paddle's final position is known. Pointer and
 * tilt steering share Game::s_pointerSteered, which raises the tilt threshold.
 */
#include "zelvar/gameplay/PlayControl.h"

#include "common/lang/DMath.h"
#include "gamelib/FixedPoint.h"
#include "gamelib/ScreenCanvas.h"
#include "win/lang/DSystem.h"
#include "zelvar/gameplay/GameBGBuble.h"
#include "zelvar/gameplay/ItemBall.h"
#include "zelvar/gameplay/Paddle.h"
#include "zelvar/gameplay/PlayMath.h"
#include "zelvar/gameplay/PlaySeams.h"
#include "zelvar/gameplay/TimedBonuses.h"
#include "zelvar/gameplay/TouchButton.h"

namespace zelvar {

// One of Game's statics, defined where its class is complete.
DPtr<Accelerometer> Game::s_accelerometer;

namespace {

using tqm::gamelib::fpDiv;
using tqm::gamelib::fpFromInt;
using tqm::gamelib::fpMul;
using tqm::gamelib::ScreenCanvas;
using tqm::lang::DMath;

constexpr int32_t kTiltThreshold = 0x1800;
constexpr int32_t kSteeredTiltThreshold = 0x18000;
constexpr int32_t kRadioTurn = 15;
constexpr int32_t kRadioDragPx = 6;

// Returns a reference, so the flag writes below reach the shared flags.
tqm::gamelib::ActionFlags& actions() { return ScreenCanvas::s_actionFlags; }

// All four edges count as inside.
bool inside(const TouchButton& button, int32_t x, int32_t y) {
  return button.x <= x && x <= button.x + button.width && button.y <= y &&
         y <= button.y + button.height;
}

int32_t paddleImageWidth() {
  DPtr<FrameSet> frames = Game::s_paddleFrames;
  // Falls back to the paddle's pixel width while the frame sets are unloaded.
  return frames ? DPtr<GameImage>(frames[Paddle::s_sizeStep])->width : Paddle::s_pixelWidth;
}

// The last hit in the order fire, pause, up, down wins; up and down repeat every third step.
int32_t pressTouchButtons() {
  auto& flags = actions();
  int32_t selected = -1;
  for (int32_t i = 0; i < kTouchButtonCount; ++i) {
    DPtr<TouchButton> button = Game::s_touchButtons[i];
    button->pressed = false;
    if (flags.pointerPressed && button->enabled &&
        inside(*button, ScreenCanvas::s_pointerX, ScreenCanvas::s_pointerY)) {
      button->pressed = true;
      selected = i;
    }
  }
  // The repeat counter cycles 2, 1, 0 on every call, whether a button is pressed or not.
  if (--Game::s_touchRepeat < 0) Game::s_touchRepeat = 2;
  if (selected == kTouchFire) flags.fire = true;
  if (selected == kTouchUp && Game::s_touchRepeat == 0) flags.up = true;
  if (selected == kTouchDown && Game::s_touchRepeat == 0) flags.down = true;
  return selected;
}

bool nudgeTowardPointer(bool moved) {
  const int32_t x = ScreenCanvas::s_pointerX;
  const int32_t previous = ScreenCanvas::s_pointerPrevX;
  const int32_t centre = Paddle::s_pixelX + Paddle::s_pixelWidth / 2;
  const int32_t quarter = Paddle::s_pixelWidth / 4;
  // These are direct moves: clearing the velocity flag makes pushPaddle shift x at once. Example:
  // centre 100 and width 40 give a dead zone of 90 to 110, so a pointer at 95 moves the paddle
  // only if it came from farther right.
  if ((x < previous && x < centre) || x < centre - quarter) {
    Game::s_paddleInput = false;
    return movePaddleLeft(true, 0);
  }
  if ((x > previous && x > centre) || x > centre + quarter) {
    Game::s_paddleInput = false;
    return movePaddleRight(true, 0);
  }
  return moved;
}

bool followPointer() {
  // Converts the pointer to the paddle's left edge in field pixels, then to 16.16 cells.
  // placePaddle clamps it and also resets the velocity, dip, gun sway and rest y, taking the rest
  // y from Game::s_paddleY.
  const int32_t left = ScreenCanvas::s_pointerX - Paddle::s_pixelWidth / 2 - Game::s_fieldX;
  // The size step goes along, or every follow would undo an enlarge or a shrink.
  placePaddle(fpDiv(fpFromInt(left), fpFromInt(Game::s_unitPx)), Game::s_paddleY,
              Paddle::s_sizeStep);
  Game::s_pointerSteered = true;
  return true;
}

bool tiltPaddle(bool moved) {
  if (!Game::s_tiltControl || !Game::s_accelerometer) return moved;
  const int32_t reading = Game::s_accelerometer->tilt();
  const int32_t speed = fpMul(DMath::abs(reading), Game::s_tiltGain);
  // The threshold is larger while the auto bonus or the pointer steers, so small tilts do not
  // fight them; a tilt past it hands steering back to the sensor. The speed, |reading| times the
  // gain, scales the move step.
  const int32_t threshold = timedBonusRunning(kTimedAuto) || Game::s_pointerSteered
                                ? kSteeredTiltThreshold
                                : kTiltThreshold;
  if (reading < -threshold) {
    Game::s_pointerSteered = false;
    return movePaddleLeft(true, speed);
  }
  if (reading > threshold) {
    Game::s_pointerSteered = false;
    return movePaddleRight(true, speed);
  }
  return moved;
}

// The first free ball in slot order is chased by the paddle's centre.
void chaseBall() {
  // Positions here are in cell units. These moves are not by input, so under the auto bonus
  // pushPaddle halves a velocity that points away from the ball.
  DPtr<DObjectArrayOf<ItemBall>> balls = Game::s_balls;
  for (int32_t i = 0; i < ordinaryBallCount(); ++i) {
    DPtr<ItemBall> ball = balls[i];
    if (!ball->active || ball->glued) continue;
    const int32_t centre = Paddle::s_x + Paddle::s_width / 2;
    if (ball->x < centre)
      movePaddleLeft(false, 0);
    else if (ball->x > centre)
      movePaddleRight(false, 0);
    return;
  }
}

void carryGluedBalls() {
  DPtr<DObjectArrayOf<ItemBall>> balls = Game::s_balls;
  for (int32_t i = 0; i < ordinaryBallCount(); ++i) {
    DPtr<ItemBall> ball = balls[i];
    // Each glued ball keeps its offset from the paddle's left edge.
    if (ball->glued) ball->x = ball->glueOffset + Paddle::s_x;
  }
}

}  // namespace

bool touchLayout() {
  // A seam, when set, answers instead of the system property.
  const int32_t answer = PlaySeams::touchScreen
                             ? PlaySeams::touchScreen()
                             : tqm::lang::DSystem::getIntProperty(u"input.touchscreen");
  return answer != 0;
}

void checkPanelPauseButton() {
  auto& flags = actions();
  const int32_t x = ScreenCanvas::s_pointerX;
  const int32_t y = ScreenCanvas::s_pointerY;
  const int32_t panelY = Game::s_panelY;
  DPtr<GameImage> panel = Game::s_panelImage;
  if (!flags.pointerPressed || y <= panelY || !panel) return;
  DPtr<DintArray> rect = Game::s_pauseButtonRect;
  const int32_t right = Game::s_panelX + panel->width;
  // rect[0] and rect[2] are distances in from the panel's right edge, and rect[1] and rect[3] are
  // distances down from its top; all bounds are exclusive. With right = 240, rect[0] = 40 and
  // rect[2] = 10, x must lie strictly between 200 and 230.
  if (right - rect[0] < x && x < right - rect[2] && panelY + rect[1] < y && y < panelY + rect[3])
    flags.leftSoft = true;
}

void paddleWake() {
  auto& flags = actions();
  const int32_t y = pixelsOf(Paddle::s_y) + Game::s_fieldY;
  // The paddle's pixel x already counts the field's origin.
  if (flags.left && Game::s_paddleWakeDir != -1) {
    GameBGBuble::spawnAt(Paddle::s_pixelX + paddleImageWidth(), y);
    Game::s_paddleWakeDir = -1;
  } else if (flags.right && Game::s_paddleWakeDir != 1) {
    GameBGBuble::spawnAt(Paddle::s_pixelX, y);
    Game::s_paddleWakeDir = 1;
  }
}

void controlReadyPaddle() {
  auto& flags = actions();
  bool moved = false;
  if (flags.left || flags.right) {
    Game::s_readyHint = false;
    paddleWake();
  }
  if (flags.left) moved = movePaddleLeft(true, 0);
  // When both keys are held, the right move's result decides. If nothing moved, the velocity is
  // zeroed so the waiting paddle does not drift.
  if (flags.right) moved = movePaddleRight(true, 0);
  if (!moved) Game::s_paddleShift = 0;
  updatePaddle();
}

int32_t controlPaddle() {
  auto& flags = actions();
  const bool held = flags.left || flags.right;
  if (held)
    paddleWake();
  else
    Game::s_paddleShift = 0;
  bool moved = held;
  if (flags.left) moved = movePaddleLeft(true, 0);
  if (flags.right) moved = movePaddleRight(true, 0);
  const int32_t selected = touchLayout() ? pressTouchButtons() : -1;
  // After an up or down button is released, both flags are cleared on the next step, including any
  // that a key set.
  if (selected == -1 && (Game::s_lastTouchButton == kTouchUp || Game::s_lastTouchButton == kTouchDown))
    flags.up = flags.down = false;
  Game::s_lastTouchButton = selected;
  // The pointer steers only when it hit no touch button.
  if (selected == -1 && (flags.pointerPressed || flags.pointerDragged))
    moved = Game::s_pointerFollow ? followPointer() : nudgeTowardPointer(moved);
  moved = tiltPaddle(moved);
  if (timedBonusRunning(kTimedAuto) && !moved) chaseBall();
  carryGluedBalls();
  return selected;
}

void steerByRadio(int32_t selectedButton) {
  if (!timedBonusRunning(kTimedRadio)) return;
  auto& flags = actions();
  const int32_t y = ScreenCanvas::s_pointerY;
  if (selectedButton == -1) {
    // A fresh press sets the drag anchor. Each vertical drag of 6 pixels sets up or down and moves
    // the anchor; a drag from 100 to 94 turns up once.
    if (flags.pointerPressed && !flags.pointerDragged) {
      Game::s_dragStartY = y;
    } else if (flags.pointerDragged && y <= Game::s_dragStartY - kRadioDragPx) {
      flags.up = true;
      Game::s_dragStartY = y;
    } else if (flags.pointerDragged && y >= Game::s_dragStartY + kRadioDragPx) {
      flags.down = true;
      Game::s_dragStartY = y;
    }
  }
  // Up and down together cancel out.
  const int32_t turn = (flags.up ? -kRadioTurn : 0) + (flags.down ? kRadioTurn : 0);
  DPtr<DObjectArrayOf<ItemBall>> balls = Game::s_balls;
  for (int32_t i = 0; i < ordinaryBallCount(); ++i) {
    DPtr<ItemBall> ball = balls[i];
    if (ball->active) ball->angle = wrapDegrees(ball->angle + turn);
  }
}

}  // namespace zelvar
