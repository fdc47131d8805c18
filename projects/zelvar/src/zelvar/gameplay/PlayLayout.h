#pragma once
// Fits the playfield to the screen: the cell size comes from the solid block's frame, the ball
// radius from the ball's, the paddle widths from the paddle frames; the effect and cell
// animation tables from the frame counts of their sets.
#include <cstdint>

namespace zelvar {

struct PlayLayout {
  // The in-game panel's left edge; right-aligned when the panel is wider than the screen.
  static inline int32_t s_panelX = 0;
  // 2 x the ball radius (16.16): a glued ball is drawn this far above the paddle.
  static inline int32_t s_ballDiameter = 0;
  // Steps per shared animation frame, and the shared frame count (the antenna's).
  static inline int32_t s_sharedAnimPeriod = 1;
  static inline int32_t s_sharedAnimFrameCount = 1;
  // The rocket's flame relative to the rocket, pixels.
  static inline int32_t s_rocketFlameDX = 0;
  static inline int32_t s_rocketFlameDY = 0;
  static inline bool s_playLayoutDone = false;
};

// Loads the play images first unless `imagesLoaded`, then sets the layout statics once.
void layoutPlayScreen(bool imagesLoaded);

}  // namespace zelvar
