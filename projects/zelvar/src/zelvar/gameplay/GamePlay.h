#pragma once
// The play-state machine: one logic step of play per call while the application shows the
// playfield. It reports to the application only through Game::s_appState / s_returnState and
// sounds.
namespace zelvar {

class GamePlay {
 public:
  // One step, dispatched on Game::s_gameState (GameState); other values do nothing.
  static void tick();
};

}  // namespace zelvar
