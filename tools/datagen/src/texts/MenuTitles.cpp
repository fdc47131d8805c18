#include "texts/MenuTitles.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "fonts/FontMetrics.h"
#include "texts/TextCodec.h"

namespace datagen {

namespace {

// A menu item, by its place in the menu's full list, and the key of the title of the page it
// opens, as the game's menu steps route them.
struct TitledItem {
  std::string_view menu;
  int item;
  std::string_view title;
};

constexpr std::array<TitledItem, 8> kTitledItems = {{
    {"MENU_MAIN", 0, "STR_NEWGAME_T"},  // the prompt while a game is in progress
    {"MENU_MAIN", 4, "STR_SCORE"},
    {"MENU_MAIN", 5, "STR_HELP"},
    {"MENU_MAIN", 6, "STR_ABOUT"},
    {"MENU_MAIN", 7, "STR_WAP_T"},
    {"MENU_MAIN", 8, "STR_EXIT"},
    {"MENU_OPTION", 0, "STR_CNTRLS"},
    {"MENU_OPTION_ACCELEROMETER", 0, "STR_CNTRLS"},
}};

// Both are drawn in capitals: texts that differ only in case read the same.
bool readsAs(const std::string& a, const std::string& b) {
  const auto drawn = [](const std::string& text) {
    std::u32string chars = decodeUtf8(text).value_or(U"");
    std::ranges::transform(chars, chars.begin(), drawnCharacter);
    return chars;
  };
  return drawn(a) == drawn(b);
}

}  // namespace

void checkMenuTitles(const std::string& source, const TextTable& table, Report& report) {
  for (const auto& [menu, index, titleKey] : kTitledItems) {
    const auto list = table.find(std::string(menu));
    const auto title = table.find(std::string(titleKey));
    if (list == table.end() || title == table.end()) continue;
    const auto items = splitList(list->second);
    if (index >= static_cast<int>(items.size())) continue;
    const std::string& item = items[index];
    if (!readsAs(item, title->second))
      report.fail(source, std::string(menu) + " item " + std::to_string(index),
                  "\"" + item + "\" opens a page titled \"" + title->second + "\" (" + std::string(titleKey) +
                      "): both must read the same");
  }
}

}  // namespace datagen
