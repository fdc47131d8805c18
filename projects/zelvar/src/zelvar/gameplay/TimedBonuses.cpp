/*
 * Keeps a running flag and a tick count for each of the seven timed bonuses and runs their start
 * and end effects on touch buttons, paddle input, the background animation, ball glue and the gun
 * cycle. startTimedBonus turns a duration in milliseconds into ticks of Game::s_processTick;
 * countDownTimedBonuses, called once per tick, counts them down and runs the end effect at zero.
 * While the clock runs, the other countdowns stand still and only the clock's counts; the gun's
 * cycle and sway step whenever the gun is on.
 */
#include "zelvar/gameplay/TimedBonuses.h"

#include "gamelib/ScreenCanvas.h"
#include "zelvar/application/Game.h"
#include "zelvar/gameplay/GameState.h"
#include "zelvar/gameplay/ItemBall.h"
#include "zelvar/gameplay/TouchButton.h"

namespace zelvar {

namespace {

using tqm::gamelib::ScreenCanvas;

constexpr int32_t kDurationsMs[kTimedBonusCount] = {10710, 10710, 14280, 10710, 14280, 7140, 7140};
constexpr int32_t kGunPeriodMs = 300;
constexpr int32_t kSwayStep = 0x1000;

bool s_running[kTimedBonusCount];
int32_t s_ticks[kTimedBonusCount];

bool& runningFlag(int32_t slot) {
  return slot == kTimedClock ? Game::s_clockBonusOn : s_running[slot];
}

void unglueOrdinaryBalls() {
  DPtr<DObjectArrayOf<ItemBall>> balls = Game::s_balls;
  if (!balls) return;
  for (int32_t i = 0; i < ordinaryBallCount(); ++i)
    if (DPtr<ItemBall> ball = balls[i]) ball->glued = false;
}

void onStart(int32_t slot) {
  switch (slot) {
    case kTimedGlue:
      enableTouchButton(kTouchFire, true);
      break;
    case kTimedAuto:
      Game::clearInput();
      ScreenCanvas::s_actionFlags.pointerPressed = false;
      ScreenCanvas::s_actionFlags.pointerDragged = false;
      Game::s_paddleInput = true;
      break;
    case kTimedClock:
      Game::s_backgroundAnimOn = false;
      break;
    case kTimedRadio:
      enableTouchButton(kTouchUp, true);
      enableTouchButton(kTouchDown, true);
      break;
    default:
      break;
  }
}

void onEnd(int32_t slot) {
  switch (slot) {
    case kTimedGlue:
      unglueOrdinaryBalls();
      enableTouchButton(kTouchFire, false);
      break;
    case kTimedClock:
      Game::s_backgroundAnimOn = true;
      break;
    case kTimedRadio:
      enableTouchButton(kTouchUp, false);
      enableTouchButton(kTouchDown, false);
      break;
    case kTimedGun:
      Game::s_gunCycle = 0;
      break;
    default:
      break;
  }
}

// A count that starts at 0 (a step longer than the duration) ends on its first tick too.
void countDown(int32_t slot) {
  bool& running = runningFlag(slot);
  if (!running) return;
  if (--s_ticks[slot] > 0) return;
  running = false;
  onEnd(slot);
}

void stepGunCycle() {
  // The cycle alternates a positive phase counting down to 2 and a negative phase counting up to
  // -2. With a period of 6, from rest at 0 it goes to -6, then -5 up to -2, then 6 down to 2, then
  // -6 again, so each phase lasts five ticks.
  const int32_t period = kGunPeriodMs / Game::s_processTick;
  int32_t& cycle = Game::s_gunCycle;
  if (cycle < 0) {
    cycle = cycle == -2 ? period : cycle + 1;
  } else if (--cycle < 2) {
    cycle = -period;
  }
  int32_t& sway = Game::s_gunSway;
  // The sway moves toward zero by kSwayStep a tick and snaps to zero once it is within one step of
  // it.
  if (sway > -kSwayStep && sway < kSwayStep)
    sway = 0;
  else
    sway += sway > 0 ? -kSwayStep : kSwayStep;
}

}  // namespace

bool timedBonusRunning(int32_t slot) { return runningFlag(slot); }

int32_t timedBonusTicks(int32_t slot) { return s_ticks[slot]; }

void startTimedBonus(int32_t slot) {
  runningFlag(slot) = true;
  // Integer division: with a 70 ms tick, 10710 ms gives 153 ticks.
  s_ticks[slot] = kDurationsMs[slot] / Game::s_processTick;
  onStart(slot);
}

void endTimedBonus(int32_t slot) {
  runningFlag(slot) = false;
  s_ticks[slot] = 0;
}

void countDownTimedBonuses() {
  const bool playing = Game::s_gameState == GS_PLAYING;
  if (playing && !Game::s_clockBonusOn)
    for (int32_t slot : {kTimedGlue, kTimedAuto, kTimedNet, kTimedRadio, kTimedTeleport, kTimedGun})
      countDown(slot);
  if (s_running[kTimedGun]) stepGunCycle();
  if (playing && Game::s_clockBonusOn) countDown(kTimedClock);
}

void resetTimedBonuses() {
  for (int32_t slot = 0; slot < kTimedBonusCount; ++slot) endTimedBonus(slot);
  Game::s_gunCycle = 0;
}

}  // namespace zelvar
