/*
 * Screen identifiers compared as plain int32 values; the numbering has gaps.
 */
#pragma once
// Values of Game::s_appState and Game::s_returnState: which screen the application shows.
#include <cstdint>

namespace zelvar {

// runStateStep acts on most of these. STATE_BOOT, STATE_LOADING and any unlisted value reach its
// default case.
enum AppState : int32_t {
  STATE_BOOT = 0,
  STATE_LOADING = 3,
  STATE_HELP = 4,
  STATE_HIGH_SCORES = 5,
  STATE_PLAYING = 6,
  STATE_MAIN_MENU = 7,
  STATE_OPTIONS = 8,
  STATE_LEVEL_SELECT = 9,
  STATE_NAME_ENTRY = 10,
  STATE_LEVEL_RESULT = 11,
  STATE_ABOUT = 12,
  STATE_CONFIRM_WEB = 13,
  STATE_CONFIRM_NEW_GAME = 14,
  STATE_CONFIRM_EXIT = 15,
  STATE_CONFIRM_SOUND = 16,
  STATE_KEY_CONFIG = 17,
  STATE_EXITING = 18,
  STATE_WORLD_SELECT = 20,
  STATE_CONFIRM_RESTART = 21,
  STATE_UNSUPPORTED_SCREEN = 69,
};

}  // namespace zelvar
