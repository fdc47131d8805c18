/*
 * Implements the per-frame copies: an aligned bulk copy with source preloads, three tile-turn
 * routines picked once per process by processor kind and cached until reset, and a word-by-word
 * compare that stores only the words of a frame that changed.
 */
#include "CopyRoutines.h"

#include <cstring>
#include <optional>

#include "DeviceModel.h"

namespace display {

namespace {

constexpr size_t kBulkBlock = 128;
constexpr size_t kChangedBlock = 64;

void preload(const void* address) { __builtin_prefetch(address); }

uint16_t loadPixel(const uint8_t* address) {
  uint16_t pixel;
  std::memcpy(&pixel, address, sizeof pixel);
  return pixel;
}

// Source steps (bytes) per destination pixel to the right and per destination row down.
template <int Turn>
constexpr int sourceStepRight(int sourcePitch) {
  // For a quarter turn, one step right in the destination moves up one source row; for three
  // quarters, down one row; for a half turn, one pixel left.
  return Turn == 1 ? -sourcePitch : Turn == 3 ? sourcePitch : -2;
}

template <int Turn>
constexpr int sourceStepDown(int sourcePitch) {
  // One destination row down takes the next source pixel for a quarter turn, the previous one for
  // three quarters, and the row above for a half turn.
  return Turn == 1 ? 2 : Turn == 3 ? -2 : -sourcePitch;
}

template <int Turn, bool Preload>
void copyTile(uint8_t* destination, const uint8_t* source, int sourcePitch, int destinationPitch) {
  const int right = sourceStepRight<Turn>(sourcePitch), down = sourceStepDown<Turn>(sourcePitch);
  for (int row = 0; row < kTileSide; ++row) {
    const uint8_t* from = source + row * down;
    // Preloads the start of the next source row the tile will walk.
    if (Preload) preload(from + down);
    uint8_t* to = destination + static_cast<ptrdiff_t>(row) * destinationPitch;
    for (int column = 0; column < kTileSide; column += 2) {
      // Two source pixels are packed into one 32-bit store; kTileSide is even, so column + 1 stays
      // inside the tile.
      uint32_t pair = loadPixel(from + column * right) |
                      static_cast<uint32_t>(loadPixel(from + (column + 1) * right)) << 16;
      std::memcpy(to + column * 2, &pair, sizeof pair);
    }
  }
}

template <bool Preload>
constexpr TileRoutines kRoutines = {copyTile<1, Preload>, copyTile<3, Preload>,
                                    copyTile<2, Preload>};

std::optional<TileRoutines>& chosen() {
  static std::optional<TileRoutines> routines;
  return routines;
}

template <bool Keep>
void copyChanged(uint8_t* target, const uint8_t* frame, const uint8_t* previous, uint8_t* keep,
                 size_t blocks) {
  for (size_t offset = 0; offset < blocks * kChangedBlock; offset += sizeof(uint32_t)) {
    // Once per 64-byte block, the next block of both frames is preloaded.
    if (offset % kChangedBlock == 0) {
      preload(frame + offset + kChangedBlock);
      preload(previous + offset + kChangedBlock);
    }
    uint32_t now, before;
    std::memcpy(&now, frame + offset, sizeof now);
    std::memcpy(&before, previous + offset, sizeof before);
    // Unchanged words are skipped, so the target keeps what it already held there.
    if (now == before) continue;
    std::memcpy(target + offset, &now, sizeof now);
    if (Keep) std::memcpy(keep + offset, &now, sizeof now);
  }
}

}  // namespace

void blockCopy(void* destination, const void* source, size_t bytes) {
  auto* to = static_cast<uint8_t*>(destination);
  auto* from = static_cast<const uint8_t*>(source);
  if (bytes <= 4) {
    while (bytes--) *to++ = *from++;
    return;
  }
  // Align the destination so that the bulk writes whole words and lines.
  size_t lead = (32 - reinterpret_cast<uintptr_t>(to) % 32) % 32;
  if (lead > bytes) lead = bytes;
  std::memcpy(to, from, lead);
  to += lead, from += lead, bytes -= lead;
  for (; bytes >= kBulkBlock; to += kBulkBlock, from += kBulkBlock, bytes -= kBulkBlock) {
    preload(from + 96);
    preload(from + 128);
    std::memcpy(to, from, kBulkBlock);
  }
  std::memcpy(to, from, bytes);
}

const TileRoutines& tileRoutines() {
  // The first call decides; after resetCopyRoutines the next call decides again.
  if (!chosen()) chosen() = cpuKind() == kCpuXScale ? kRoutines<true> : kRoutines<false>;
  return *chosen();
}

void resetCopyRoutines() { chosen().reset(); }

void copyChangedWords(uint8_t* target, const uint8_t* frame, const uint8_t* previous,
                      size_t blocks) {
  copyChanged<false>(target, frame, previous, nullptr, blocks);
}

void copyChangedWordsKeeping(uint8_t* target, const uint8_t* frame, uint8_t* previous,
                             size_t blocks) {
  copyChanged<true>(target, frame, previous, previous, blocks);
}

}  // namespace display
