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

struct PlayControl {
  // Counts 2, 1, 0 while an up or down touch button is held: they act every third step.
  static inline int32_t s_touchRepeat = 0;
  // The touch button selected in the previous step, -1 none.
  static inline int32_t s_lastTouchButton = -1;
  // Set when the pointer placed the paddle; the tilt then needs a strong reading to move it.
  static inline bool s_pointerSteered = false;
  // Pointer y where the last radio drag was measured from.
  static inline int32_t s_dragStartY = 0;
  static inline int32_t s_tiltGain = 0xB336;
  // Null without a tilt sensor.
  static inline DPtr<Accelerometer> s_accelerometer;
  // The side the last wake bubbles came from: -1 left, 1 right, 0 none yet.
  static inline int32_t s_paddleWakeDir = 0;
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
