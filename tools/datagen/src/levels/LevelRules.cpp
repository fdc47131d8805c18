/*
 * Checks level blocks against play rules and reports every break without stopping. checkBlock
 * checks the grid count and passes each grid to checkGrid. checkGrid checks every grid for
 * rule-less cell kinds, lone teleports, capsule density and rows made only of walls. It then uses
 * reachFromBelow to check that a lower grid can be climbed out of, or that every block of the last
 * grid can be cleared.
 */
#include "LevelRules.h"

#include <algorithm>

#include "Reachability.h"

namespace datagen::levels {

namespace {

int countCells(const GridCells& cells, bool (*match)(std::uint8_t)) {
  int n = 0;
  for (const auto& row : cells) n += static_cast<int>(std::count_if(row.begin(), row.end(), match));
  return n;
}

bool isWall(std::uint8_t kind) { return kind == kSolid || kind == kHard; }
bool isTeleport(std::uint8_t kind) { return kind == kTeleport; }
bool hasNoRule(std::uint8_t kind) { return glyphOfKind(kind) == '?'; }
bool blocksClearing(std::uint8_t kind) { return carriesCapsule(kind) || kind == kGrowth; }

void checkGrid(const Grid& grid, bool last, const std::string& file, const std::string& what, Report& report) {
  const auto fail = [&](const std::string& rule) { report.fail(file, what, rule); };
  const GridCells& cells = grid.cells;

  // Kinds missing from kGlyphs come back as '?', which marks them as having no rule.
  if (countCells(cells, hasNoRule) > 0) fail("a cell kind without a rule (12 or 15) is invisible");
  // Only exactly one teleport is rejected; zero teleports or several pass.
  if (countCells(cells, isTeleport) == 1) fail("a single teleport has no partner to lead to");

  // Capsules land on random blocks of kind 2..6 with ten tries each; three blocks per capsule
  // keep the chance of losing one small.
  const int blocks = countCells(cells, carriesCapsule);
  const int capsules = static_cast<int>(grid.capsules.size());
  // For example, 3 capsules need 9 blocks of kind 2..6, so a grid with 8 such blocks fails.
  if (capsules * 3 > blocks)
    fail("capsules: " + std::to_string(capsules) + ", blocks of kind 2..6: " + std::to_string(blocks) +
         "; each capsule needs 3 blocks");

  for (int r = 0; r < kRows; ++r)
    if (std::all_of(cells[r].begin(), cells[r].end(), isWall)) fail("row " + std::to_string(r) + " is all walls");

  const Reach reach = reachFromBelow(cells);
  // Lower grids are checked only for the climb; the clearing rules below apply to the last grid
  // alone.
  if (!last) {
    // The ball leaves a lower grid only over its top.
    if (std::none_of(reach.reached[0].begin(), reach.reached[0].end(), [](bool b) { return b; }))
      fail("row 0 cannot be reached from the bottom row, so the ball cannot climb out");
    return;
  }
  if (blocks == 0) fail("the last grid has no block of kind 2..6, so the level ends on arrival");
  // Both capsule blocks (kinds 2..6) and growth cells must each be marked in reach.cleared.
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      if (blocksClearing(cells[r][c]) && !reach.cleared[r][c])
        fail("the block at row " + std::to_string(r) + " column " + std::to_string(c) +
             " cannot be reached, so the level cannot be cleared");
}

}  // namespace

void checkBlock(const Block& block, const std::string& file, const std::string& where, Report& report) {
  const int count = static_cast<int>(block.grids.size());
  // A count above kMaxGrids is reported, but its grids are still checked; an empty block has
  // nothing more to check.
  if (count < 1 || count > kMaxGrids) {
    report.fail(file, where, std::to_string(count) + " grids, allowed 1.." + std::to_string(kMaxGrids));
    if (count < 1) return;
  }
  for (int g = 0; g < count; ++g)
    checkGrid(block.grids[g], g == count - 1, file, where + " grid " + std::to_string(g), report);
}

}  // namespace datagen::levels
