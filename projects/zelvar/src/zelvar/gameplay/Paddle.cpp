/*
 * Moves, resizes and animates the paddle kept in Paddle's statics, with its velocity in
 * Game::s_paddleShift. A move either shifts x at once or, while Game::s_paddleInput is set,
 * changes the velocity that applyInertia spends each step. Both paths clamp the paddle to the
 * field and zero the velocity at a wall. updatePaddle drives each step: it counts down the timed
 * bonuses, picks the animation frames, applies inertia, refreshes the pixel x and steps the dip
 * spring. placePaddle sets the rest y that the spring returns to and turns the velocity path back
 * on.
 */
#include "zelvar/gameplay/Paddle.h"

#include <algorithm>

#include "common/lang/DMath.h"
#include "gamelib/FixedPoint.h"
#include "zelvar/application/Game.h"
#include "zelvar/gameplay/PlayMath.h"
#include "zelvar/gameplay/TimedBonuses.h"
#include "zelvar/gameplay/TouchButton.h"

namespace zelvar {

namespace {

using tqm::gamelib::fpFromInt;
using tqm::gamelib::fpMul;
using tqm::lang::DMath;

constexpr int32_t kDipStart = 0x2000;
constexpr int32_t kGunSway = 0x8000;
constexpr int32_t kSinkStep = 0x300;
constexpr int32_t kSinkLimit = 4096;
constexpr int32_t kSpringDamping = 0x4000;
constexpr int32_t kSpringLift = 512;
constexpr int32_t kBounceFrame = 2;

int32_t moveStep(int32_t tiltSpeed) {
  // A zero tilt speed means a key or pointer move at full paddle speed; any other value scales
  // that speed as a 16.16 factor.
  return tiltSpeed == 0 ? Game::s_paddleSpeed : fpMul(Game::s_paddleSpeed, tiltSpeed);
}

int32_t moveFramesLength() { return Game::s_paddleMoveFrames->length; }

void computePixelX() { Paddle::s_pixelX = pixelsOf(Paddle::s_x) + Game::s_fieldX; }

void setSize(int32_t sizeStep) {
  // Steps outside 0..2 clamp, so shrinking the smallest paddle or enlarging the largest leaves its
  // width unchanged.
  Paddle::s_sizeStep = std::clamp(sizeStep, 0, 2);
  Paddle::s_width = Game::s_paddleWidths[Paddle::s_sizeStep];
  Paddle::s_pixelWidth = pixelsOf(Paddle::s_width);
}

// Steps 2-4 of a move: direct shift, or a velocity change under inertia. `sign` is -1 left.
void pushPaddle(bool byInput, int32_t s, int32_t sign) {
  int32_t& v = Game::s_paddleShift;
  if (!timedBonusRunning(kTimedAuto) || byInput) {
    if (!Game::s_paddleInput) {
      Paddle::s_x += sign * s;
      return;
    }
  } else if (v * sign < 0) {
    // The auto bonus brakes a paddle moving away from where it steers.
    v >>= 1;
  }
  // The velocity grows by half a step only while it is at most one step, so from rest it settles
  // within three pushes: with s = 8 it goes 0, 4, 8, 12 and then stays at 12.
  if (DMath::abs(v) <= s) v += sign * (s / 2);
}

// Resizes about the centre, then keeps the paddle inside the field.
void resizeAboutCentre(int32_t sizeStep) {
  // Example: x = 2.0 with width 3.0 gives centre 3.5; a new width of 4.0 puts x at 1.5 before the
  // field clamps.
  const int32_t centre = Paddle::s_x + Paddle::s_width / 2;
  setSize(sizeStep);
  Paddle::s_x = centre - Paddle::s_width / 2;
  if (Paddle::s_x < 0) Paddle::s_x = 0;
  if (Paddle::s_x + Paddle::s_width >= kFieldWidth) Paddle::s_x = kFieldWidth - Paddle::s_width;
}

void applyInertia() {
  int32_t& v = Game::s_paddleShift;
  const int32_t decay = Game::s_paddleSpeed / 8;
  // While the countdown is held at 1, by a move or by the reset below, each step decays the
  // velocity by an eighth of the paddle speed and moves x by it. Once the velocity is below that
  // eighth, it is zeroed.
  --Paddle::s_inertiaCountdown;
  if (DMath::abs(v) < decay) {
    if (Paddle::s_inertiaCountdown < 1) v = 0;
  } else if (Paddle::s_inertiaCountdown < 1) {
    v += v > 0 ? -decay : decay;
    Paddle::s_x += v;
    Paddle::s_inertiaCountdown = 1;
  }
  // Hitting either wall stops the drift, so the paddle does not keep pressing into it.
  if (Paddle::s_x < 0) {
    Paddle::s_x = 0;
    v = 0;
  } else if (Paddle::s_x + Paddle::s_width >= kFieldWidth) {
    Paddle::s_x = kFieldWidth - Paddle::s_width;
    v = 0;
  }
}

void stepDipSpring() {
  // The spring updates every second step; in between, the paddle keeps moving at the last
  // velocity.
  if (--Paddle::s_dipCountdown > 0) {
    Paddle::s_y += Paddle::s_dipVelocity;
    return;
  }
  // y grows downward here. Below rest, the upward pull grows by kSinkStep per update and can pass
  // kSinkLimit by less than one step; at or above rest, it drops to zero.
  if (Paddle::s_y > Paddle::s_restY) {
    if (Paddle::s_sink < kSinkLimit) Paddle::s_sink += kSinkStep;
  } else {
    Paddle::s_sink = 0;
  }
  int32_t d = Paddle::s_dipVelocity;
  if (d < -kSpringDamping)
    d += kSpringDamping;
  else if (d > kSpringDamping)
    d -= kSpringDamping;
  // Example right after dipPaddle, at rest with no sink: 0x2000 lies inside the damping band, so d
  // = 0x1000 + 512 = 0x1200.
  d = (d >> 1) - Paddle::s_sink + kSpringLift;
  Paddle::s_y += d;
  Paddle::s_dipVelocity = d;
  Paddle::s_dipCountdown = 2;
}

int32_t nextMoveFrame(int32_t& counter) {
  if (counter >= 1) --counter;
  // After a move sets the counter to length + 1, the following steps play the frames from last to
  // first. With length 3 they return frames 2, 1 and 0, then -1.
  return counter >= 1 && counter <= moveFramesLength() ? Game::s_paddleMoveFrames[counter - 1] : -1;
}

}  // namespace

bool movePaddleLeft(bool byInput, int32_t tiltSpeed) {
  const int32_t s = moveStep(tiltSpeed);
  Paddle::s_inertiaCountdown = 1;
  Paddle::s_leftMoves = moveFramesLength() + 1;
  pushPaddle(byInput, s, -1);
  // A push that crosses the wall is undone by clamping x to it, stopping the paddle and clearing
  // input; false tells the caller that the move ended at the wall.
  if (Paddle::s_x >= 0) return true;
  Game::s_paddleShift = 0;
  Paddle::s_x = 0;
  Game::clearInput();
  return false;
}

bool movePaddleRight(bool byInput, int32_t tiltSpeed) {
  const int32_t s = moveStep(tiltSpeed);
  Paddle::s_inertiaCountdown = 1;
  Paddle::s_rightMoves = moveFramesLength() + 1;
  pushPaddle(byInput, s, 1);
  if (Paddle::s_x + Paddle::s_width < kFieldWidth) return true;
  Game::s_paddleShift = 0;
  Paddle::s_x = kFieldWidth - Paddle::s_width;
  Game::clearInput();
  return false;
}

void placePaddle(int32_t x, int32_t y, int32_t sizeStep) {
  // The upper bound never drops below zero, so a paddle wider than the field still gets a valid
  // range.
  Paddle::s_x = std::clamp(x, 0, std::max(0, kFieldWidth - Paddle::s_width));
  Paddle::s_sink = 0;
  computePixelX();
  Paddle::s_y = y;
  Paddle::s_restY = y;
  Game::s_paddleShift = 0;
  Paddle::s_dipVelocity = 0;
  Game::s_gunSway = 0;
  setSize(sizeStep);
  Game::s_paddleInput = true;
}

void shrinkPaddle() { resizeAboutCentre(Paddle::s_sizeStep - 1); }

void enlargePaddle() { resizeAboutCentre(Paddle::s_sizeStep + 1); }

void dipPaddle() { Paddle::s_dipVelocity = kDipStart; }

void setGunSway(bool right) { Game::s_gunSway = right ? kGunSway : -kGunSway; }

void resetPaddleState() {
  resetTimedBonuses();
  Paddle::s_sink = 0;
  Game::s_paddleInput = true;
  // Only fire, up and down are hidden at once; the pause button keeps its state.
  for (int32_t index : {kTouchFire, kTouchUp, kTouchDown}) {
    DPtr<TouchButton> button = Game::s_touchButtons[index];
    button->alpha = 0;
    button->enabled = false;
    button->pressed = false;
  }
}

void stepPaddleFrames() {
  Paddle::s_rightFrame = nextMoveFrame(Paddle::s_rightMoves);
  Paddle::s_leftFrame = nextMoveFrame(Paddle::s_leftMoves);
  const int32_t idleLength = Game::s_paddleIdleFrames->length;
  // The idle counter runs from length - 1 down to 0 and then wraps; starting from 0, it first
  // yields the last idle frame.
  Paddle::s_idleCounter = (Paddle::s_idleCounter == 0 ? idleLength : Paddle::s_idleCounter) - 1;
  // A bounce count of n shows the bounce frame for n - 1 steps, after which the idle frames
  // resume.
  if (Paddle::s_bounceTicks > 0 && --Paddle::s_bounceTicks > 0)
    Paddle::s_bodyFrame = kBounceFrame;
  else
    Paddle::s_bodyFrame = Game::s_paddleIdleFrames[Paddle::s_idleCounter];
}

void updatePaddle() {
  countDownTimedBonuses();
  stepPaddleFrames();
  // Direct moves have already set x, so inertia runs only on the velocity path.
  if (Game::s_paddleInput) applyInertia();
  computePixelX();
  stepDipSpring();
}

}  // namespace zelvar
