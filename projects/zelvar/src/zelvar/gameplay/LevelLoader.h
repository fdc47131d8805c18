#pragma once
// Levels come from level packs: per level two variant blocks (set A, then set B), each a
// little-endian 16-bit length and a payload of the grid count G, the bonus byte count B, 30
// bytes of cell nibbles per grid (low nibble = even column) and B bytes of bonus nibbles (low
// first; 0 moves on to the next grid, c places a capsule of BonusKind c - 1).
#include <cstdint>

#include "common/lang/DString.h"

namespace zelvar {

using tqm::lang::DPtr;
using tqm::lang::DString;

enum class LevelLoad : int32_t {
  kLoaded,
  // The debug jump asked for a grid the level does not have.
  kSkipped,
  // Missing or malformed pack data; nothing changed.
  kFailed,
};

// The pack of the chosen world (Game::s_worldIndex; < 0: the built-in pack).
DPtr<DString> levelPackName();

// Reads level `level` of the current pack (variant 0: set A, else set B) into Game::s_grids,
// scatters its capsules with Game::s_playRandom and resets the per-level play state. The block
// is read and checked whole before anything changes. `debugGrid` >= 0 is the grid a debug jump
// asks for.
LevelLoad loadLevel(int32_t level, int32_t variant, int32_t debugGrid = -1);

}  // namespace zelvar
