#pragma once
// What a language table must hold for the game to start, written out here rather than taken from
// the game, so that a key the game stops asking for still fails a test: the menus, with as many
// items as the game finds by their place (every device's options list, as one data set serves
// them all), the level names and the soft-key labels.
#include <string>
#include <vector>

struct RequiredText {
  const char* key;
  int items;
};

inline constexpr RequiredText kRequiredTexts[] = {
    {"MENU_MAIN", 9},         {"MENU_OPTION", 8},       {"MENU_OPTION_ACCELEROMETER", 8},
    {"MENU_OPTION_TOUCH", 6}, {"MENU_OPTION_IPHONE", 7}, {"MENU_LTYPE", 3},
    {"WORLD_NAME", 1},        {"STR_BACK", 1},          {"STR_OK", 1},
    {"STR_YES", 1},           {"STR_NO", 1},            {"STR_EXIT", 1},
};

// "KEY=X;X;..." with `items` items.
inline std::string requiredLine(const RequiredText& required, int items) {
  std::string line = std::string(required.key) + "=X";
  for (int i = 1; i < items; ++i) line += ";X";
  return line;
}

// The lines of a table that holds just what the game cannot do without: "X" for each text and for
// each item of a list.
inline std::vector<std::string> requiredLanguageLines() {
  std::vector<std::string> lines;
  for (const RequiredText& required : kRequiredTexts)
    lines.push_back(requiredLine(required, required.items));
  return lines;
}
