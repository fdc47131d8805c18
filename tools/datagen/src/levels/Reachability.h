// Where a ball entering a grid from below can get to, and which cells it can get rid of.
#pragma once

#include "LevelSource.h"

namespace datagen::levels {

using CellMarks = std::array<std::array<bool, kColumns>, kRows>;

struct Reach {
  CellMarks reached{};  // cells the ball can fly into
  CellMarks cleared{};  // cells reached or swept by a blast
};

// Solid (1) and hard (13) cells stop the ball; everything else lets it in, since blocks break and
// sensors open when hit. A reached teleport leads to every teleport of the grid, and a reached
// bomb blasts its 3x3 square (setting off bombs there) and so removes solid cells.
Reach reachFromBelow(const GridCells& cells);

}  // namespace datagen::levels
