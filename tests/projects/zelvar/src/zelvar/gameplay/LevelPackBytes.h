#pragma once
// Level packs as bytes, from grids drawn with the cell glyphs of PlayFixture.h: per level the
// set-A block, then the set-B block, each a little-endian length, the grid count, the bonus
// byte count, the cells two to a byte (low nibble = even column) and the capsule codes as
// nibbles (0 = next grid, kind + 1 = a capsule).
#include <cstdint>
#include <string>
#include <vector>

#include "PlayFixture.h"

namespace zelvar::test {

struct GridMap {
  std::vector<std::string> rows;  // rows of ten glyphs from the top
  std::vector<int32_t> capsules;  // BonusKinds placed at random on the grid's blocks
  // Rows past the given ones are empty.
};

inline std::string levelBlock(const std::vector<GridMap>& grids) {
  std::string cells;
  std::vector<int32_t> nibbles;
  for (size_t g = 0; g < grids.size(); ++g) {
    for (size_t r = 0; r < kGridRows; ++r) {
      const std::string row = r < grids[g].rows.size() ? grids[g].rows[r] : "..........";
      for (size_t c = 0; c < kGridColumns; c += 2)
        cells += static_cast<char>(kindOfGlyph(row[c]) | kindOfGlyph(row[c + 1]) << 4);
    }
    for (int32_t kind : grids[g].capsules) nibbles.push_back(kind + 1);
    if (g + 1 < grids.size()) nibbles.push_back(0);
  }
  while (!nibbles.empty() && nibbles.back() == 0) nibbles.pop_back();
  if (nibbles.size() % 2 != 0) nibbles.push_back(0);
  std::string bonus;
  for (size_t i = 0; i < nibbles.size(); i += 2)
    bonus += static_cast<char>(nibbles[i] | nibbles[i + 1] << 4);
  std::string payload{static_cast<char>(grids.size()), static_cast<char>(bonus.size())};
  payload += cells + bonus;
  return std::string{static_cast<char>(payload.size() & 0xFF),
                     static_cast<char>(payload.size() >> 8)} +
         payload;
}

// Each level's grids serve as both of its sets.
inline std::string levelPack(const std::vector<std::vector<GridMap>>& levels) {
  std::string pack;
  for (const auto& level : levels) pack += levelBlock(level) + levelBlock(level);
  return pack;
}

}  // namespace zelvar::test
