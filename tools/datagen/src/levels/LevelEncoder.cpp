/*
 * Turns parsed level blocks into the byte layout the header describes and joins them into a pack.
 * Each block's capsules become a stream of nibbles with zero markers between grids, the cells are
 * packed two to a byte, and the size fields are checked before anything is written.
 */
#include "LevelEncoder.h"

#include <stdexcept>

namespace datagen::levels {

Bytes encodeBlock(const Block& block) {
  std::vector<std::uint8_t> nibbles;
  for (std::size_t g = 0; g < block.grids.size(); ++g) {
    // The kind is shifted up by one so that 0 stays free as the next-grid marker.
    for (int kind : block.grids[g].capsules) nibbles.push_back(static_cast<std::uint8_t>(kind + 1));
    nibbles.push_back(0);
  }
  // The loader stops once the grid count is passed, so the moves past the last capsule are dropped.
  while (!nibbles.empty() && nibbles.back() == 0) nibbles.pop_back();
  // An odd count is padded with a zero nibble so that the stream fills whole bytes.
  if (nibbles.size() % 2) nibbles.push_back(0);

  // The payload counts the two count bytes, 30 cell bytes per grid and the bonus bytes, but not
  // the two length bytes; for example, 2 grids with 5 nibbles (padded to 6) give 2 + 60 + 3 = 65.
  const std::size_t payload = 2 + block.grids.size() * kRows * kColumns / 2 + nibbles.size() / 2;
  if (block.grids.size() > 255 || nibbles.size() / 2 > 255 || payload > 0xFFFF)
    throw std::length_error("level block too large for its byte fields");

  Bytes out;
  out.reserve(2 + payload);
  out.push_back(static_cast<std::uint8_t>(payload & 0xFF));
  out.push_back(static_cast<std::uint8_t>(payload >> 8));
  out.push_back(static_cast<std::uint8_t>(block.grids.size()));
  out.push_back(static_cast<std::uint8_t>(nibbles.size() / 2));
  for (const Grid& grid : block.grids)
    for (const auto& row : grid.cells)
      for (int c = 0; c < kColumns; c += 2) out.push_back(static_cast<std::uint8_t>(row[c] | row[c + 1] << 4));
  for (std::size_t i = 0; i < nibbles.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(nibbles[i] | nibbles[i + 1] << 4));
  return out;
}

Bytes encodePack(const std::vector<Level>& levels) {
  Bytes out;
  for (const Level& level : levels) {
    // Without a set B, set A's block is encoded a second time.
    for (const Block* block : {&level.setA, level.setB ? &*level.setB : &level.setA}) {
      const Bytes bytes = encodeBlock(*block);
      out.insert(out.end(), bytes.begin(), bytes.end());
    }
  }
  return out;
}

}  // namespace datagen::levels
