/*
 * Runs a sensor through open, hold and close. A closed sensor is idle until trigger clears the
 * flag. It then opens one frame per kind tick time until its last frame, holds for the kind's hold
 * time, and closes frame by frame unless step is told to hold. At frame 0 it is closed again and
 * ready to open. Frame and hold timings come from the shared animation tables at row kind + 6.
 */
#include "zelvar/gameplay/ItemSensor.h"

namespace zelvar {

namespace {

// Sensor kinds use rows 6..8 of the shared animation tables.
constexpr int32_t kAnimationRow = 6;

}  // namespace

ItemSensor::ItemSensor(int32_t kind0) : kind(kind0) {}

void ItemSensor::trigger() {
  closed = false;
  countdown = Game::s_animFrameTicks[kind + kAnimationRow];
}

void ItemSensor::step(bool hold) {
  if (closed) return;
  const int32_t ticksPerFrame = Game::s_animFrameTicks[kind + kAnimationRow];
  const int32_t lastFrame = Game::s_animFrameCounts[kind + kAnimationRow] - 1;
  const int32_t holdTicks = Game::s_animHoldTimes[kind] / Game::s_processTick;
  if (holding) {
    if (--countdown < 1) {
      countdown = ticksPerFrame;
      holding = false;
    }
  } else if (opening) {
    if (--countdown < 1) {
      // Reaching the last frame starts the hold; its countdown is in steps.
      if (++frame == lastFrame) {
        opening = false;
        holding = true;
        countdown = holdTicks;
      } else {
        countdown = ticksPerFrame;
      }
    }
  } else if (!hold && --countdown < 1) {
    // Closing back to frame 0 re-arms the opening, so the next trigger opens again.
    if (--frame == 0) {
      closed = true;
      opening = true;
      countdown = holdTicks;
    } else {
      countdown = ticksPerFrame;
    }
  }
  // Keeps the frame within the kind's frame count.
  if (frame > lastFrame) frame = lastFrame;
}

}  // namespace zelvar
