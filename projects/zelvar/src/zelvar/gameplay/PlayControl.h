#pragma once
// The player's hands on play: keys, the panel's pause button, the four touch buttons, the
// pointer (the paddle follows it, or nudges toward it), the tilt sensor, and the two bonuses
// that take over control (auto: the paddle chases a ball; radio: up and down turn the balls).
#include <cstdint>

#include "common/lang/DObject.h"
#include "zelvar/application/Game.h"

namespace zelvar {

// A tilt sensor; the reading is signed 16.16, in the platform's scale.
class Accelerometer : public tqm::lang::DObject {
 public:
  DOBJECT_CLASS_NAME(Accelerometer)
  virtual int32_t tilt() = 0;
};

// A pointer press inside the panel's pause button sets the left-soft action.
void checkPanelPauseButton();
// Bubbles off the trailing end of the paddle when it turns.
void paddleWake();
// Keys move the paddle while the ball waits on it; then the paddle's step.
void controlReadyPaddle();
// Keys, touch buttons, pointer, tilt, the auto bonus and glued balls, in that order. Returns the
// selected touch button (-1 none).
int32_t controlPaddle();
// Under the radio bonus up and down (or a vertical pointer drag) turn every ball 15 degrees.
void steerByRadio(int32_t selectedButton);

}  // namespace zelvar
