// The level packs the game reads and how many levels each holds.
#pragma once

#include <array>
#include <string_view>

namespace datagen::levels {

// Levels per set and per pack; the level lists of the menus are built from as many names, so the
// texts' "WORLD_NAME" must have exactly this many items in every language.
inline constexpr int kLevelsPerPack = 12;

struct PackInfo {
  std::string_view source;  // under data/levels/, with ".txt"
  std::string_view entry;   // archive name
  bool playsSetB;           // otherwise set B is written as a copy of set A and never played
};

// External packs are probed from 0 up to the first gap, so their numbers stay contiguous.
inline constexpr std::array<PackInfo, 3> kPacks{{
    {"levels", "dat/levels.zl2", true},
    {"external_0", "dat/external_0.zl2", false},
    {"external_1", "dat/external_1.zl2", false},
}};

}  // namespace datagen::levels
