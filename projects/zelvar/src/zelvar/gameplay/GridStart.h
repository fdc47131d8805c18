#pragma once
// Arriving in a grid builds its objects; the view scrolls between grids in three layers (A: the
// background, walls and capsules; B: the balls; C: the cells and effects), each moving a
// twentieth of its way per step; cell frames advance by per-kind counters.
#include <cstdint>

namespace zelvar {

// One scrolled layer offset, pixels.
struct ScrollOffset {
  int32_t value = 0;
  int32_t target = 0;
  int32_t step = 0;
};

// Where a ball waiting on the paddle lies: a little right of the paddle's centre line.
int32_t ballRestX();
// Builds the objects of Game::s_targetGrid, scrolls into it and leaves play in
// GS_SCROLL_TO_READY.
void startGrid();
// The per-step move over `distance` pixels: a twentieth, at least one pixel either way.
int32_t scrollStepOf(int32_t distance);
// The view leaves the grid over its top (a grid exit) or through its bottom (all balls lost).
void scrollUpAndOut();
void scrollDownAndOut();
// One scroll step; true once all three layers are at their targets.
bool stepScroll();
void stepCellAnimation();

}  // namespace zelvar
