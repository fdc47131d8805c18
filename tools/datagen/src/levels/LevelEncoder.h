// The byte form of level packs: per level the set-A block, then the set-B block; each block a
// little-endian u16 length and then grid count, bonus byte count, the cells two to a byte (low
// nibble = even column) and the capsule codes as nibbles (0 = next grid, kind + 1 = a capsule).
#pragma once

#include "LevelSource.h"

namespace datagen::levels {

// Throws std::length_error when the block does not fit its byte fields; the rules reject such
// blocks first.
Bytes encodeBlock(const Block& block);

// A level without a set B gets a copy of set A: the loader skips over that block.
Bytes encodePack(const std::vector<Level>& levels);

}  // namespace datagen::levels
