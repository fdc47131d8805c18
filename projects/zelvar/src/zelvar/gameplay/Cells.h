#pragma once
// The cell rules of the current grid. A cell word holds the kind in bits 0-3, the carried
// bonus code (BonusKind + 1) in bits 8-15 and, for sensors and teleports, the index of their
// object in bits 16-31.
#include <cstdint>

namespace zelvar {

inline constexpr int32_t kGridRows = 6;
inline constexpr int32_t kGridColumns = 10;

enum CellKind : int32_t {
  kCellEmpty = 0,
  kCellSolid = 1,
  kCellOneHit = 2,
  kCellTwoHits = 3,
  kCellThreeHits = 4,
  kCellFourHits = 5,
  kCellFrozen = 6,
  kCellSensor0 = 7,
  kCellSensor2 = 9,
  kCellBomb = 10,
  kCellTeleport = 11,
  kCellHard = 13,
  kCellGrowth = 14,
};

inline constexpr int32_t kKindMask = 0xF;
inline constexpr int32_t kBonusShift = 8;

// The word of cell (col, row) of the current grid.
int32_t& cellAt(int32_t col, int32_t row);
// The sensor or teleport index of a cell word.
inline int32_t cellObjectIndex(int32_t word) { return word >> 16; }

// Ball `ballIndex` touches cell (col, row): true when the cell reflects it.
bool hitCell(int32_t col, int32_t row, int32_t ballIndex);
// Destroys the cell and every frozen cell 8-connected to it through frozen cells.
void destroyFrozenGroup(int32_t col, int32_t row, int32_t angle);
void freezeAround(int32_t col, int32_t row);
bool isLevelCleared();
// Starts effect `kind` on cell (a, b); the glue splash (kind 4) takes a pixel offset from the
// paddle's left edge and an absolute pixel y instead, since its painter follows the paddle.
void spawnEffect(int32_t kind, int32_t a, int32_t b);
// Sends off the capsule the cell carries, if any, along `angle`.
void launchBonus(int32_t col, int32_t row, int32_t angle);
// The pan of a sound made by a ball at x: -128 at the left wall, 128 at the right.
int32_t panAt(int32_t x);

}  // namespace zelvar
