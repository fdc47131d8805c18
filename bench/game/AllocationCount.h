#pragma once
// Every operator new of the bench program is counted, so that a step can report what it
// allocated.
#include <cstdint>

namespace bench_game {

uint64_t allocationsSoFar();

}  // namespace bench_game
