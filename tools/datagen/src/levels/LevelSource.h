// A level pack as written in data/levels/: levels of one or two sets, each set a stack of grids
// of 6 rows by 10 cells with the capsules each grid carries.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DataSet.h"

namespace datagen::levels {

inline constexpr int kRows = 6;
inline constexpr int kColumns = 10;

// Cell kinds the rules single out; 2..6 are the blocks that can carry a capsule.
inline constexpr std::uint8_t kEmpty = 0;
inline constexpr std::uint8_t kSolid = 1;
inline constexpr std::uint8_t kFrozen = 6;
inline constexpr std::uint8_t kBomb = 10;
inline constexpr std::uint8_t kTeleport = 11;
inline constexpr std::uint8_t kHard = 13;
inline constexpr std::uint8_t kGrowth = 14;
constexpr bool carriesCapsule(std::uint8_t kind) { return kind >= 2 && kind <= 6; }

// One glyph per cell kind the game has a rule and a picture for; 12 and 15 have neither.
struct Glyph {
  char glyph;
  std::uint8_t kind;
};
inline constexpr std::array<Glyph, 14> kGlyphs{{
    {'.', 0}, {'#', 1}, {'a', 2}, {'b', 3}, {'c', 4}, {'d', 5}, {'f', 6},
    {'x', 7}, {'y', 8}, {'z', 9}, {'B', 10}, {'T', 11}, {'H', 13}, {'G', 14},
}};
std::optional<std::uint8_t> kindOfGlyph(char glyph);
char glyphOfKind(std::uint8_t kind);

// Capsule kinds 0..14 go by the name of their icon (art::kBonusIcons); a file stores kind + 1.
std::optional<int> capsuleKind(std::string_view name);

using GridCells = std::array<std::array<std::uint8_t, kColumns>, kRows>;  // [row][column], row 0 on top

struct Grid {
  GridCells cells{};
  std::vector<int> capsules;  // capsule kinds, placed at random on this grid's blocks when loaded
};

// Grid 0 is played first (at the bottom); the last grid is the top one, closed by a wall.
struct Block {
  std::vector<Grid> grids;
};

struct Level {
  int number = 0;     // 1-based, as written
  std::string title;  // the rest of the "level" line
  Block setA;
  std::optional<Block> setB;
};

// Reads a source; every line that breaks the notation goes to the report as file, "line N", rule.
std::vector<Level> parseLevels(std::string_view text, const std::string& file, Report& report);

}  // namespace datagen::levels
