#pragma once
// The play-state machine: one logic step of play per call while the application shows the
// playfield. It reports to the application only through Game::s_appState / s_returnState and
// sounds.
#include <cstdint>

namespace zelvar {

class GamePlay {
 public:
  // One step, dispatched on Game::s_gameState (GameState); other values do nothing.
  static void tick();

  // Set at every grid start; launching or moving the paddle hides the level box.
  static inline bool s_readyHint = false;
  // Clock reading when the level was lost.
  static inline int64_t s_lostTime = 0;
};

}  // namespace zelvar
