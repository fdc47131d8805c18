/*
 * Loads a level from a pack resource. The whole pack is read, the block for the level and variant
 * is found by walking the length-prefixed blocks, and its shape is checked. Each block holds a
 * grid count, a bonus byte count, the 4-bit cells of every grid, then the bonus codes. Nothing is
 * reset until the block has passed the checks; after that come the paddle state, the grids with
 * their bonuses, and the level's animation and background state, in that order.
 */
#include "zelvar/gameplay/LevelLoader.h"

#include <optional>
#include <span>
#include <vector>

#include "common/lang/DExceptionBase.h"
#include "gamelib/FixedPoint.h"
#include "gamelib/GameLib.h"
#include "zelvar/application/Game.h"
#include "zelvar/gameplay/Cells.h"
#include "zelvar/gameplay/GameBGBuble.h"
#include "zelvar/gameplay/Paddle.h"
#include "zelvar/gameplay/PlayMath.h"

namespace zelvar {

namespace {

using tqm::gamelib::fpFromInt;
using tqm::gamelib::GameLib;
using tqm::lang::DExceptionBase;
using Bytes = std::vector<uint8_t>;

// Two 4-bit cells per byte.
constexpr int32_t kCellBytesPerGrid = kGridRows * kGridColumns / 2;
constexpr int32_t kPlacementTries = 10;
constexpr int32_t kStartSizeStep = 1;
constexpr int32_t kReadChunk = 4096;

// The whole pack, or nothing when it is missing or fails while being read.
std::optional<Bytes> readPack() {
  DPtr<tqm::io::DInputStream> stream = GameLib::loadResource(levelPackName());
  if (!stream) return std::nullopt;
  std::optional<Bytes> bytes = Bytes();
  try {
    int8_t chunk[kReadChunk];
    // The loop appends chunks until read returns a negative count.
    for (int32_t n; (n = stream->read(chunk, kReadChunk)) >= 0;)
      bytes->insert(bytes->end(), chunk, chunk + n);
  } catch (const DExceptionBase& e) {
    // A read that fails drops the partial data, so the caller sees no pack.
    if (!e.matches(tqm::lang::DExceptionCode::Any)) throw;
    bytes.reset();
  }
  // A failed close is ignored and the bytes read are kept.
  try {
    stream->close();
  } catch (const DExceptionBase& e) {
    if (!e.matches(tqm::lang::DExceptionCode::Any)) throw;
  }
  return bytes;
}

// The payload of block `index`, found by the lengths before it; empty when the pack ends first.
std::span<const uint8_t> blockAt(const Bytes& pack, int32_t index) {
  // Each block has a two-byte little-endian length before it. With bytes 03 00 a b c 01 00 d,
  // block 0 is a b c, block 1 is d, and block 2 is empty.
  size_t at = 0;
  for (int32_t i = 0;; ++i) {
    if (at + 2 > pack.size()) return {};
    const size_t length = pack[at] | size_t{pack[at + 1]} << 8;
    at += 2;
    if (at + length > pack.size()) return {};
    if (i == index) return std::span<const uint8_t>(pack).subspan(at, length);
    at += length;
  }
}

bool isWellFormed(std::span<const uint8_t> block) {
  if (block.size() < 2) return false;
  const size_t grids = block[0];
  // A block with two grids needs 2 + 2 × kCellBytesPerGrid bytes plus its bonus byte count.
  return grids >= 1 && 2 + kCellBytesPerGrid * grids + block[1] <= block.size();
}

// A capsule of `code` on a random cell of kind 2..6 without a bonus; ten misses drop it.
void placeBonus(DPtr<DintArray2d> grid, int32_t code) {
  for (int32_t i = 0; i < kPlacementTries; ++i) {
    const int32_t col = randomBelow(*Game::s_playRandom, kGridColumns);
    const int32_t row = randomBelow(*Game::s_playRandom, kGridRows);
    int32_t& word = grid[row][col];
    // The test reads the whole word, so a cell that already carries a bonus lies above kCellFrozen
    // and is skipped.
    if (word > kCellSolid && word <= kCellFrozen) {
      word |= code << kBonusShift;
      return;
    }
  }
}

void readGrids(std::span<const uint8_t> block) {
  const int32_t count = block[0];
  DPtr<DintArray3d> grids = new DintArray3d(count, kGridRows, kGridColumns);
  size_t at = 2;
  for (int32_t g = 0; g < count; ++g)
    for (int32_t r = 0; r < kGridRows; ++r)
      for (int32_t c = 0; c < kGridColumns; c += 2) {
        const uint8_t byte = block[at++];
        // The low nibble is the even column, the high nibble the next one.
        grids[g][r][c] = byte & 0xF;
        grids[g][r][c + 1] = byte >> 4;
      }
  Game::s_gridCount = count;
  Game::s_grids = grids;
  int32_t g = 0;
  for (int32_t i = 0; i < block[1]; ++i) {
    const uint8_t byte = block[at++];
    // Codes are read low nibble first, and code 0 moves on to the next grid: byte 0x30 passes grid
    // 0 and puts code 3 on grid 1.
    for (int32_t code : {byte & 0xF, byte >> 4}) {
      // A capsule asked for past the last grid ends the bonus codes.
      if (g >= count) return;
      if (code == 0)
        ++g;
      else
        placeBonus(grids[g], code);
    }
    // Reading stops once every grid has been passed.
    if (g == count) return;
  }
}

DPtr<DString> backgroundOf(int32_t level) {
  DPtr<DObjectArrayOf<DString>> names = Game::s_levelBackgrounds;
  if (names && level >= 0 && level < names->length && names[level]) return names[level];
  // Levels without a listed name get the "water" background.
  return u"water";
}

void resetLevelState(int32_t level) {
  GameBGBuble::initAll(backgroundOf(level));
  Game::s_cellsDestroyed = 0;
  // The paddle starts on five cells at the start size step.
  placePaddle(fpFromInt(5), Game::s_paddleY, kStartSizeStep);
  // Fresh zeroed timers and frames, one per kind in the animation tables.
  Game::s_kindAnimTimers = new DintArray(Game::s_animFrameTicks->length);
  Game::s_kindAnimFrames = new DintArray(Game::s_animFrameCounts->length);
  Game::s_gridExitTime = 0;
  Game::s_sharedAnimTicks = 0;
  Game::s_sharedAnimFrame = 0;
  Game::s_levelWon = false;
  // Grid -1 makes startGrid treat the first grid as entered from above.
  Game::s_gridIndex = -1;
}

}  // namespace

DPtr<DString> levelPackName() {
  // A negative world index uses the built-in pack; otherwise the pack is named by the world's
  // number.
  if (Game::s_worldIndex < 0) return u"/dat/levels.zl2";
  return DPtr<DString>(u"/dat/external_") + Game::s_worldIndex + u".zl2";
}

LevelLoad loadLevel(int32_t level, int32_t variant, int32_t debugGrid) {
  if (level < 0) return LevelLoad::kFailed;
  const std::optional<Bytes> pack = readPack();
  if (!pack) return LevelLoad::kFailed;
  // Each level has two blocks, the even one for variant 0 and the odd one for any other: level 3
  // variant 1 reads block 7.
  const std::span<const uint8_t> block = blockAt(*pack, 2 * level + (variant != 0 ? 1 : 0));
  if (!isWellFormed(block)) return LevelLoad::kFailed;
  // A debug grid past the block's grid count skips the level before any state changes.
  if (debugGrid >= block[0]) return LevelLoad::kSkipped;
  resetPaddleState();
  readGrids(block);
  resetLevelState(level);
  return LevelLoad::kLoaded;
}

}  // namespace zelvar
