// Background themes of the levels: each is a frame set (name + "0", "1", ...) in "img/back.pack"
// and an item of the "LEVELS_BG" list, in level order.
#pragma once

#include <array>
#include <string_view>

namespace datagen {

inline constexpr std::array<std::string_view, 12> kLevelThemes = {
    "shallows", "reef", "kelp", "lagoon", "wreck", "cave",
    "grotto", "trench", "glacier", "vent", "ruins", "abyss"};

// The menus' moving background: not a level theme, but drawn from the same pack.
inline constexpr std::string_view kMenuTheme = "water";

}  // namespace datagen
