// The keys the game reads from a language table, and the shape of its lists.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace datagen {

// Keys read as numbers or switches, and single texts; the warnings about the saves and the
// message about damaged game data too, which fall back on English words of the game's own but
// must not lose the language.
inline constexpr std::array<std::string_view, 52> kLanguageKeys = {
    "GAME_PROCESS_TICK", "GAME_DRAW_TICK", "ProvColor", "DFVAL", "REDRAW_INFO", "LAG", "MB",
    "SPRESENT", "SITE_URL", "STR_BACK", "STR_HELP", "STR_ABOUT", "STR_RESULT", "STR_SCORE",
    "STR_NO", "STR_YES", "STR_DEFAULT", "STR_OK", "STR_CANCEL", "STR_VERSION", "STR_DELETE",
    "STR_ENTER_NAME", "STR_TASK_0", "STR_TASK_1", "STR_CNTRLS", "STR_EXIT", "STR_MENU",
    "STR_SOUND_T", "STR_NEWGAME_T", "STR_WAP_T", "STR_RESTART_T", "STR_SOUND", "STR_QUIT_GAME",
    "STR_QUIT_APP", "STR_WAP_OPEN", "STR_RESTART", "STR_SUPPORT", "START_MESSAGE",
    "SAVE_WARNING", "SAVE_SETTINGS", "SAVE_HIGH_SCORES", "SAVE_KEYS", "SAVE_RMS_FILE",
    "SAVE_RMS_LOCKED", "SAVE_FOLDER_LOCKED", "SAVE_FILE_LOCKED", "SAVE_RESET", "SAVE_RESET_KEPT",
    "SAVE_READ_KEPT", "DATA_DAMAGED_T", "DATA_DAMAGED", "DATA_DAMAGED_ENTRY"};

// A list key. count < 0: any length. Menus hold "on/off" label pairs; a value item is
// "Label/x" with a one-character second part, allowed only at valueItems.
struct ListKey {
  std::string_view key;
  int count;
  bool menu;
  std::vector<int> valueItems;
};

inline const std::array<ListKey, 11> kListKeys = {{
    {"MENU_MAIN", 9, true, {2}},
    {"MENU_OPTION", 8, true, {2, 3}},
    {"MENU_OPTION_ACCELEROMETER", 8, true, {2, 3}},
    {"MENU_OPTION_TOUCH", 6, true, {1, 2}},
    {"MENU_OPTION_IPHONE", 7, true, {1, 2}},
    {"MENU_LTYPE", -1, true, {}},
    {"WORLD_NAME", -1, false, {}},
    {"LEVELS_BG", -1, false, {}},
    {"STR_CNTRL", 5, false, {}},
    {"STR_RESULTS", 9, false, {}},
    {"STR_ABOUT_INFO", 2, false, {}},
}};

// The item of "MENU_MAIN" that shows the language's own name.
inline constexpr int kLanguageMenuItem = 2;
// Level numbers are drawn with one digit pair; from 20 on they would be misdrawn.
inline constexpr int kMaxLevelNames = 19;
// Durations are converted with this tick; the background timer needs at least 14.
inline constexpr int kProcessTick = 30;

}  // namespace datagen
