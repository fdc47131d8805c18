#pragma once
// What play asks of the menu side and of the loading sequence, reached through function pointers
// and statics that those parts fill when they are linked in. Left unset, each answers the quiet
// way noted beside it, so play runs headless.
#include <cstdint>

#include "zelvar/application/Game.h"

namespace zelvar {

struct PlaySeams {
  // Whether a finished game's score enters the high-score table; unset: never.
  static inline bool (*isHighScore)(int32_t score) = nullptr;
  // Levels in the level list in use; unset: none, so a new game goes back to the menu.
  static inline int32_t (*levelCount)() = nullptr;
  // Loads the in-game panel's images unless they are `loaded`; unset: nothing.
  static inline void (*ensureHudImages)(bool loaded) = nullptr;
  static inline void (*releaseHudImages)() = nullptr;
  // The level box over the playfield; unset: nothing drawn.
  static inline void (*paintLevelInfo)(DPtr<DGraphics> g, DPtr<DString> text,
                                       int32_t levelNumber) = nullptr;
  // Shows the progress bar while the play images load; unset: nothing.
  static inline void (*repaintNow)() = nullptr;
  // The task texts of the level box: below the last grid and on it.
  static inline DPtr<DString> s_strTask0;
  static inline DPtr<DString> s_strTask1;
  // Pauses the current screen (the main menu comes up over play); unset: play goes on.
  static inline void (*pauseScreen)() = nullptr;
  // The answer of the property "input.touchscreen" (-1 undefined); unset: the system's.
  static inline int32_t (*touchScreen)() = nullptr;
};

// "input.touchscreen" through the seam: 0 is the panel's pause button, any other value the four
// touch buttons.
bool touchLayout();

}  // namespace zelvar
