#pragma once
// The paddle: its place and size in cell units (16.16), its moves with or without inertia, the
// spring of its dip when a ball hits it and its animation counters. Its velocity is
// Game::s_paddleShift and its inertia flag Game::s_paddleInput.
#include <cstdint>

namespace zelvar {

struct Paddle {
  // Left edge, kept in [0, 10.0 - width].
  static inline int32_t s_x = 0;
  // Current y; moves with the dip.
  static inline int32_t s_y = 0;
  static inline int32_t s_width = 0;
  static inline int32_t s_sizeStep = 0;
  // Screen pixels: the left edge includes Game::s_fieldX.
  static inline int32_t s_pixelX = 0;
  static inline int32_t s_pixelWidth = 0;
  static inline int32_t s_rightMoves = 0;
  static inline int32_t s_leftMoves = 0;
  static inline int32_t s_bounceTicks = 0;
  static inline int32_t s_idleCounter = 0;
  // Frames picked by stepPaddleFrames; -1 none.
  static inline int32_t s_rightFrame = -1;
  static inline int32_t s_leftFrame = -1;
  static inline int32_t s_bodyFrame = 0;
  // y of the last placement, where the spring settles.
  static inline int32_t s_restY = 0;
  static inline int32_t s_dipVelocity = 0;
  static inline int32_t s_inertiaCountdown = 0;
  static inline int32_t s_dipCountdown = 0;
  // Upward pull of the spring while the paddle is below its rest y.
  static inline int32_t s_sink = 0;
};

// One move; byInput is false for the auto bonus, a tiltSpeed other than 0 scales the step.
// False when the move hit the wall.
bool movePaddleLeft(bool byInput, int32_t tiltSpeed);
bool movePaddleRight(bool byInput, int32_t tiltSpeed);
// Clamps x with the width before the size changes.
void placePaddle(int32_t x, int32_t y, int32_t sizeStep);
void shrinkPaddle();
void enlargePaddle();
void dipPaddle();
void setGunSway(bool right);
void resetPaddleState();
void stepPaddleFrames();
void updatePaddle();

}  // namespace zelvar
