#pragma once
// One tick of one ball of the pool: walls, the top, the paddle, loss, the net and the cells,
// in sub-steps.
#include <cstdint>

namespace zelvar {

// Returns `flag`, or true when the ball is above the top of a grid that is not the last: such a
// ball stays in play until the grid exit carries it on.
bool stepBall(int32_t index, bool flag);

}  // namespace zelvar
