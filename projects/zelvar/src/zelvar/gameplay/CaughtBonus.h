#pragma once
// What a caught capsule does, and the release of a level's play objects.
#include <cstdint>

namespace zelvar {

void applyCaughtBonus(int32_t kind);
// Drops the grids, balls, background objects, teleports, sensors and cell animation arrays;
// the effect and capsule pools stay for the whole run.
void releasePlayObjects();

}  // namespace zelvar
