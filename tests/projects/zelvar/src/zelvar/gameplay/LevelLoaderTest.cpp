/*
 * Tests level-pack loading: which block a level and variant select, what a good load resets, the
 * debug skip, seeded capsule placement, which cells may take a capsule, malformed packs and
 * per-world packs. block() builds each pack block byte by byte. Subclasses fill m_pack in their
 * constructors, which run before SetUp adds it, with a background image pack, to the fixture's
 * files. Every test then calls loadLevel and inspects the shared Game statics.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "common/lang/DMath.h"
#include "gamelib/ImageManager.h"
#include "zelvar/gameplay/GameBGBuble.h"
#include "zelvar/gameplay/LevelLoader.h"

namespace zelvar::test {
namespace {

using Bytes = std::string;

// A block: length, G, B, the cell bytes (zero unless given, from the first) and the bonus bytes.
Bytes block(int32_t grids, const Bytes& cells, const Bytes& bonus = "") {
  Bytes payload;
  payload += static_cast<char>(grids);
  payload += static_cast<char>(bonus.size());
  Bytes allCells = cells;
  // Grids take 30 bytes each, so missing cells are zero-padded up to the full size.
  allCells.resize(static_cast<size_t>(30 * grids), '\0');
  payload += allCells + bonus;
  // A two-byte little-endian length of the payload precedes it; a 300-byte payload, for example,
  // is written as 0x2C then 0x01.
  return Bytes{static_cast<char>(payload.size() & 0xFF), static_cast<char>(payload.size() >> 8)} +
         payload;
}

// Six rows of five bytes, every cell of `kind`.
Bytes filled(int32_t kind) { return Bytes(30, static_cast<char>(kind | kind << 4)); }

class LevelLoaderTest : public PlayFixture {
 protected:
  // m_pack is already filled here because subclass constructors run first. An empty m_pack adds no
  // levels file, which the "missing" case and ExternalPackTest rely on.
  void SetUp() override {
    m_extraEntries.push_back({"img/back.pack.txt", "water0;0;0;8;40\nwater1;0;0;8;40\nsea0;0;0;8;20\n"
                                                  "bubble0;0;0;4;4\n"});
    m_extraEntries.push_back({"img/back.pack.png", plainPng(8, 40, 0xFF102030)});
    if (!m_pack.empty()) m_extraEntries.push_back({"dat/levels.zl2", m_pack});
    PlayFixture::SetUp();
    // Level 0's background is named "sea"; its sea0 entry is 20 high, which the reset test checks.
    Game::s_backPack = new ImageManager(u"/img/back.pack");
    Game::s_levelBackgrounds = new DObjectArrayOf<DString>(1);
    Game::s_levelBackgrounds[0] = DPtr<DString>(u"sea");
  }

  static int32_t grid(int32_t g, int32_t r, int32_t c) { return Game::s_grids[g][r][c]; }
  // Scans row by row and keeps each nonzero value above the low byte, so codes come out in cell
  // order and cells without a capsule are skipped.
  static std::vector<int32_t> bonusCodes(int32_t g) {
    std::vector<int32_t> codes;
    for (int32_t r = 0; r < kGridRows; ++r)
      for (int32_t c = 0; c < kGridColumns; ++c)
        if (const int32_t code = grid(g, r, c) >> 8) codes.push_back(code);
    return codes;
  }

  Bytes m_pack;
};

class LevelPackTest : public LevelLoaderTest {
 protected:
  LevelPackTest() {
    // Level 0: A is one grid led by 0x21, B two grids led by 0x43; level 1: A led by 0x65 and
    // B led by 0x87.
    m_pack = block(1, "\x21") + block(2, "\x43") + block(1, "\x65") + block(3, "\x87");
  }
};

// Level 0 maps to blocks 0 and 1 and level 1 to blocks 2 and 3. Variant 0 takes set A, and any
// nonzero variant, including 7, takes set B. The lead byte's low nibble goes to column 0 and the
// high nibble to column 1. The last cell is zero from the padding.
TEST_F(LevelPackTest, BlocksFollowAsSetAThenSetBLevelByLevel) {
  struct Case {
    int32_t level, variant, grids, first, second;
  };
  const Case cases[] = {{0, 0, 1, 1, 2}, {0, 1, 2, 3, 4}, {1, 0, 1, 5, 6}, {1, 7, 3, 7, 8}};
  for (const Case& c : cases) {
    EXPECT_EQ(loadLevel(c.level, c.variant), LevelLoad::kLoaded);
    EXPECT_EQ(Game::s_gridCount, c.grids);
    EXPECT_EQ(Game::s_grids->length, c.grids);
    EXPECT_EQ(grid(0, 0, 0), c.first);
    EXPECT_EQ(grid(0, 0, 1), c.second);
    EXPECT_EQ(grid(c.grids - 1, 5, 9), 0);
  }
}

// Level 1 has no background entry, so it ends with two strips instead of the sea's.
TEST_F(LevelPackTest, AGoodLoadResetsTheLevelState) {
  Game::s_cellsDestroyed = 7;
  Game::s_gridIndex = 2;
  Game::s_levelWon = true;
  Game::s_sharedAnimFrame = 3;
  startTimedBonus(kTimedNet);
  placePaddle(0, 0, 0);
  ASSERT_EQ(loadLevel(0, 0), LevelLoad::kLoaded);
  EXPECT_EQ(Game::s_cellsDestroyed, 0);
  EXPECT_EQ(Game::s_gridIndex, -1);
  EXPECT_FALSE(Game::s_levelWon);
  EXPECT_EQ(Game::s_sharedAnimFrame, 0);
  EXPECT_FALSE(timedBonusRunning(kTimedNet));
  EXPECT_EQ(Paddle::s_x, 5 * kOne);
  EXPECT_EQ(Paddle::s_y, Game::s_paddleY);
  EXPECT_EQ(Paddle::s_sizeStep, 1);
  EXPECT_EQ(Game::s_kindAnimTimers->length, Game::s_animFrameTicks->length);
  EXPECT_EQ(Game::s_kindAnimFrames->length, Game::s_animFrameCounts->length);
  EXPECT_TRUE(Game::s_bubblesReady);
  EXPECT_EQ(DPtr<DImage>(Game::s_backgroundStrips[0])->getHeight(), 20) << "the level's sea";
  // Level 1 has no background of its own.
  ASSERT_EQ(loadLevel(1, 0), LevelLoad::kLoaded);
  EXPECT_EQ(Game::s_backgroundStrips->length, 2);
}

// The third argument names a grid. Set B of level 0 has grids 0 and 1, so asking for grid 2 is
// skipped and leaves the loaded grids in place.
TEST_F(LevelPackTest, TheDebugJumpSkipsALevelWithoutTheGridAskedFor) {
  ASSERT_EQ(loadLevel(0, 0), LevelLoad::kLoaded);
  DPtr<DintArray3d> before = Game::s_grids;
  EXPECT_EQ(loadLevel(0, 1, 2), LevelLoad::kSkipped);
  EXPECT_EQ(Game::s_grids.get(), before.get());
  EXPECT_EQ(Game::s_gridCount, 1);
  EXPECT_EQ(loadLevel(0, 1, 1), LevelLoad::kLoaded);
  EXPECT_EQ(Game::s_gridCount, 2);
}

struct BonusCase {
  const char* name;
  std::vector<int32_t> grid0, grid1;
};

class BonusPlacementTest : public LevelLoaderTest {
 protected:
  // Each block holds two grids, all kind 2 then all kind 3. Bonus nibbles are read low first: 0
  // moves to the next grid and any other value is a code.
  BonusPlacementTest() {
    m_pack = block(2, filled(2) + filled(3), "\x30") + block(2, filled(2) + filled(3), "\x03") +
             block(2, filled(2) + filled(3), Bytes("\x00\x11", 2)) +
             block(2, filled(2) + filled(3), "\x21\x43\x65\x87\xA9");
  }
};

TEST_F(BonusPlacementTest, CodesMoveOnAtZeroAndStopAfterTheLastGrid) {
  const BonusCase cases[] = {
      {"0x30: next grid, then kind 2", {}, {3}},
      {"0x03: kind 2, then next grid", {3}, {}},
      {"bytes after the last grid are unread", {}, {}},
  };
  // Case i maps to level i / 2, variant i % 2: 0/A, 0/B, then 1/A.
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].name);
    ASSERT_EQ(loadLevel(i / 2, i % 2), LevelLoad::kLoaded);
    EXPECT_EQ(bonusCodes(0), cases[i].grid0);
    EXPECT_EQ(bonusCodes(1), cases[i].grid1);
    // Reseeding with 2 gives each load the same draws a fresh DRandom(2) would make.
    Game::s_playRandom = new DRandom(2);
  }
}

// Placement draws the column as abs(nextInt % 10), then the row as abs(nextInt % 6). The single
// code 3 lands on that kind-2 cell. The final check shows exactly those two draws were taken.
TEST_F(BonusPlacementTest, ASeededPlacementTakesTheCellDrawnColumnFirst) {
  DRandom reference(2);
  const int32_t col = tqm::lang::DMath::abs(reference.nextInt() % 10);
  const int32_t row = tqm::lang::DMath::abs(reference.nextInt() % 6);
  ASSERT_EQ(loadLevel(0, 1), LevelLoad::kLoaded);
  EXPECT_EQ(grid(0, row, col), 3 << 8 | 2);
  EXPECT_EQ(Game::s_playRandom->nextInt(), reference.nextInt());
}

// The bytes 21 43 65 87 A9 give nibbles 1 to 10 with no zero, so all ten codes go on grid 0. Each
// lands on a different cell.
TEST_F(BonusPlacementTest, TenCodesOnOneGridLandOnDistinctCells) {
  ASSERT_EQ(loadLevel(1, 1), LevelLoad::kLoaded);
  std::vector<int32_t> codes = bonusCodes(0);
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

class EligibleCellsTest : public LevelLoaderTest {
 protected:
  EligibleCellsTest() {
    // Grid 0: kinds 0, 1, 7..11 and 13..15 only; grid 1: one kind-6 cell among kind-1 cells.
    Bytes mixed = "\x10\x87\xA9\xDB\xFE";
    mixed += Bytes(25, '\x11');
    Bytes lone = "\x61";
    lone += Bytes(29, '\x11');
    // The nibbles are 1, 1, 1, 0, 1, 1: two codes for grid 0, a move to the next grid, then two
    // for grid 1.
    m_pack = block(2, mixed + lone, Bytes("\x11\x01\x11", 3));
  }
};

TEST_F(EligibleCellsTest, OnlyBlocksOfKindTwoToSixWithoutABonusTakeOne) {
  ASSERT_EQ(loadLevel(0, 0), LevelLoad::kLoaded);
  EXPECT_TRUE(bonusCodes(0).empty());
  // Two codes for the one frozen cell: the second never finds it free.
  const std::vector<int32_t> codes = bonusCodes(1);
  // Zero placements are allowed, so the test only bounds the count and checks where a placed code
  // landed.
  ASSERT_LE(codes.size(), 1u);
  if (!codes.empty()) {
    EXPECT_EQ(grid(1, 0, 1), 1 << 8 | 6);
  }
}

struct Malformed {
  const char* name;
  Bytes pack;
  int32_t level;
};

class MalformedPackTest : public LevelLoaderTest, public ::testing::WithParamInterface<Malformed> {
 protected:
  // GetParam is read in the constructor, so the pack is set before SetUp registers it.
  MalformedPackTest() { m_pack = GetParam().pack; }
};

// A failed load must keep the current grids, counts, index and destroyed count. It must also draw
// nothing from s_playRandom, whose next value must match a fresh DRandom(2)'s first.
TEST_P(MalformedPackTest, FailsAndLeavesThePlayStateAlone) {
  loadGrids({{"aaaaaaaaaa"}, {}}, 1);
  DPtr<DintArray3d> before = Game::s_grids;
  Game::s_cellsDestroyed = 4;
  DRandom reference(2);
  EXPECT_EQ(loadLevel(GetParam().level, 0), LevelLoad::kFailed);
  EXPECT_EQ(Game::s_grids.get(), before.get());
  EXPECT_EQ(Game::s_gridCount, 2);
  EXPECT_EQ(Game::s_gridIndex, 1);
  EXPECT_EQ(Game::s_cellsDestroyed, 4);
  EXPECT_EQ(Game::s_playRandom->nextInt(), reference.nextInt());
}

// One grid, all kind 2, with a single code; the cut cases trim this block.
const Bytes kGood = block(1, filled(2), "\x01");

INSTANTIATE_TEST_SUITE_P(
    Packs, MalformedPackTest,
    ::testing::Values(Malformed{"missing", "", 0}, Malformed{"one length byte", "\x05", 0},
                      Malformed{"header cut", Bytes("\x01\x00\x01", 3), 0},
                      Malformed{"cells cut", kGood.substr(0, 20), 0},
                      Malformed{"bonus cut", kGood.substr(0, kGood.size() - 1), 0},
                      Malformed{"no grids", block(0, "", "\x01"), 0},
                      Malformed{"length short of the bonus bytes",
                                Bytes("\x20\x00\x01\x01", 4) + filled(2) + "\x01", 0},
                      Malformed{"level beyond the pack", kGood + kGood, 1}),
    [](const auto& info) {
      // Characters other than letters and digits become underscores, because test-parameter names
      // accept only those.
      std::string name;
      for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

class ExternalPackTest : public LevelLoaderTest {
 protected:
  ExternalPackTest() { m_extraEntries.push_back({"dat/external_3.zl2", block(1, "\x99") + block(1, "")}); }
};

// With no levels file the default world fails. World 3 reads external_3 instead, whose byte 0x99
// puts kind 9 in column 0.
TEST_F(ExternalPackTest, AChosenWorldReadsItsOwnPack) {
  EXPECT_EQ(loadLevel(0, 0), LevelLoad::kFailed);
  Game::s_worldIndex = 3;
  EXPECT_EQ(loadLevel(0, 0), LevelLoad::kLoaded);
  EXPECT_EQ(grid(0, 0, 0), 9);
}

}  // namespace
}  // namespace zelvar::test
