#pragma once
// Values of Game::s_gameState: the steps of play.
#include <cstdint>

namespace zelvar {

enum GameState : int32_t {
  GS_READY = 0,
  GS_PLAYING = 1,
  GS_SCROLL_TO_READY = 2,
  GS_SCROLL = 3,
  GS_LEVEL_START = 4,
  GS_LEVEL_DONE = 5,
  GS_LOST = 6,
  GS_NEW_GAME = 7,
  GS_NEXT_LEVEL = 8,
  GS_TO_MENU = 9,
  GS_ASK_RESTART = 10,
  GS_GAME_OVER = 11,
};

}  // namespace zelvar
