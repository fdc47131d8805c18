#pragma once
// The copies the drivers run per frame: the block copy, the 16 x 16 tile turns (with source
// preloads on processors that have them), and the slow frame buffer's changed-words copies.
#include <cstddef>
#include <cstdint>

namespace display {

inline constexpr int kTileSide = 16;

void blockCopy(void* destination, const void* source, size_t bytes);

// Writes one 16 x 16 tile of the destination. `source` addresses the source pixel that lands
// on the tile's top-left pixel; the turn decides which way the source is walked.
using TileRoutine = void (*)(uint8_t* destination, const uint8_t* source, int sourcePitch,
                             int destinationPitch);

struct TileRoutines {
  TileRoutine quarter;  // a quarter turn: destination (x, y) from source (y, -x)
  TileRoutine threeQuarter;
  TileRoutine half;
};

// Chosen once by the processor kind.
const TileRoutines& tileRoutines();
void resetCopyRoutines();

// For `blocks` 64-byte blocks: every 32-bit word of `frame` that differs from `previous` is
// stored to `target`; the keeping variant also stores it into `previous`.
void copyChangedWords(uint8_t* target, const uint8_t* frame, const uint8_t* previous,
                      size_t blocks);
void copyChangedWordsKeeping(uint8_t* target, const uint8_t* frame, uint8_t* previous,
                             size_t blocks);

}  // namespace display
