/*
 * Checks hitCell and the block grid it acts on: what a hit does by cell kind and ball mode, ice
 * freezing, frozen groups, bomb chains, growth, teleports, capsule launches and the effect pool.
 * Grids load from rows of glyphs, one per cell, into a 10 by 6 field whatever the number of rows
 * given. ballOn puts a ball of the wanted mode on a cell's centre, and each test reads the result
 * back through kinds, cellAt, the score and destroyed-cell counters, the queued sounds and the
 * effect pool. Bonus codes are put into cells with kBonusShift, and capsules read back from
 * Game::s_bonuses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayFixture.h"
#include "zelvar/gameplay/Cells.h"

namespace zelvar::test {
namespace {

using Rows = std::vector<std::string>;
using Sounds = std::vector<int32_t>;

enum class Mode { kNormal, kGhost, kFire, kIce, kMine };

// The entry that ballOn uses for a mine; every other mode uses entry 0.
constexpr int32_t kMineSlot = 15;

class CellsTest : public PlayFixture {
 protected:
  // A ball of `mode` centred on cell (col, row), moving down-right.
  int32_t ballOn(Mode mode, int32_t col, int32_t row) {
    const int32_t index = mode == Mode::kMine ? kMineSlot : 0;
    DPtr<ItemBall> b = startBall(index, col * kOne + kOne / 2, row * kOne + kOne / 2, 45);
    b->ghost = mode == Mode::kGhost;
    // A mine is set up as a fire ball that is also a projectile.
    b->fire = mode == Mode::kFire || mode == Mode::kMine;
    b->ice = mode == Mode::kIce;
    b->projectile = mode == Mode::kMine;
    return index;
  }

  // Counts every pool entry whose kind matches, whether or not its animation has ended.
  int32_t effectsOfKind(int32_t kind) {
    int32_t count = 0;
    for (int32_t i = 0; i < Game::s_effects->length; ++i)
      count += DPtr<ItemEffect>(Game::s_effects[i])->kind == kind ? 1 : 0;
    return count;
  }
};

TEST_F(CellsTest, HitCellByKindAndBallMode) {
  struct Case {
    char kind;
    Mode mode;
    bool reflects;
    char after;
    int32_t score, cells, particles;
    Sounds sounds;
  };
  // Each row gives the glyph at (4, 2), the ball's mode, whether hitCell reports a reflection, the
  // glyph left, the score and destroyed cells gained, live particles, and sounds queued. For
  // example, an ice ball on 'a' freezes it to 'f' for 2 points and reflects, while a fire ball
  // passes and destroys it for 10.
  const Case cases[] = {
      {'.', Mode::kNormal, false, '.', 0, 0, 0, {}},
      {'.', Mode::kMine, false, '.', 0, 0, 0, {}},
      {'#', Mode::kNormal, true, '#', 0, 0, 8, {0}},
      {'#', Mode::kGhost, true, '#', 0, 0, 0, {0}},
      {'#', Mode::kFire, true, '#', 0, 0, 8, {0}},
      {'#', Mode::kMine, true, '.', 0, 0, 0, {2}},
      {'H', Mode::kIce, true, 'H', 0, 0, 8, {0}},
      {'H', Mode::kMine, true, 'H', 0, 0, 0, {2}},
      {'a', Mode::kNormal, true, '.', 10, 1, 0, {4}},
      {'a', Mode::kGhost, false, 'a', 0, 0, 0, {}},
      {'a', Mode::kFire, false, '.', 10, 1, 0, {4}},
      {'a', Mode::kIce, true, 'f', 2, 0, 0, {3}},
      {'a', Mode::kMine, true, '.', 0, 0, 0, {2}},
      {'b', Mode::kNormal, true, 'a', 0, 0, 8, {0}},
      {'d', Mode::kNormal, true, 'c', 0, 0, 8, {0}},
      {'d', Mode::kGhost, false, 'd', 0, 0, 0, {}},
      {'d', Mode::kFire, false, '.', 10, 1, 0, {4}},
      {'d', Mode::kIce, true, 'f', 2, 0, 8, {3}},
      {'f', Mode::kNormal, true, '.', 3, 1, 0, {4}},
      {'f', Mode::kFire, false, '.', 3, 1, 0, {4}},
      {'f', Mode::kGhost, false, 'f', 0, 0, 0, {}},
      {'x', Mode::kNormal, true, 'x', 0, 0, 8, {7}},
      {'z', Mode::kGhost, false, 'z', 0, 0, 0, {}},
      {'y', Mode::kMine, true, 'y', 0, 0, 0, {2}},
      {'B', Mode::kNormal, true, '.', 0, 0, 0, {2}},
      {'B', Mode::kGhost, false, 'B', 0, 0, 0, {}},
      {'T', Mode::kNormal, false, 'T', 0, 0, 0, {6}},
      {'T', Mode::kGhost, false, 'T', 0, 0, 0, {}},
      {'T', Mode::kMine, true, 'T', 0, 0, 0, {2}},
      {'G', Mode::kNormal, true, '.', 3, 1, 0, {}},
      {'G', Mode::kGhost, false, 'G', 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.kind) + " mode " + std::to_string(static_cast<int>(c.mode)));
    // A fresh particle pool each case, so liveParticles counts only this hit's particles.
    Game::s_particles = newParticlePool();
    loadGrids({{"..........", "..........", "...." + std::string(1, c.kind) + "....."}});
    const int32_t index = ballOn(c.mode, 4, 2);
    Game::s_score = 0;
    Game::s_cellsDestroyed = 0;
    // Draining the sound queue here leaves only this case's hit in the comparison below.
    sounds();
    EXPECT_EQ(hitCell(4, 2, index), c.reflects);
    EXPECT_EQ(glyphOfKind(cellAt(4, 2)), c.after);
    EXPECT_EQ(Game::s_score, c.score);
    EXPECT_EQ(Game::s_cellsDestroyed, c.cells);
    EXPECT_EQ(liveParticles(), c.particles);
    EXPECT_EQ(sounds(), c.sounds);
  }
}

TEST_F(CellsTest, OutsideTheGridNothingHappens) {
  loadGrids({{"##########", "##########"}});
  ballOn(Mode::kNormal, 0, 0);
  // The field is 10 columns by 6 rows even with only 2 rows given, so column 10 and row 6 lie just
  // outside it.
  for (auto [col, row] : {std::pair{-1, 0}, {10, 0}, {0, -1}, {0, 6}})
    EXPECT_FALSE(hitCell(col, row, 0));
  EXPECT_TRUE(sounds().empty());
}

TEST_F(CellsTest, HitSoundsArePannedByTheBall) {
  loadGrids({{"#........#"}});
  ballOn(Mode::kNormal, 0, 0);
  Game::s_balls[0]->x = 0;
  hitCell(0, 0, 0);
  // The pan follows the ball, not the cell: x = 0 gives -128.
  EXPECT_EQ(lastPan(0), -128);
  Game::s_balls[0]->x = 5 * kOne;
  hitCell(9, 0, 0);
  // A ball at 5 * kOne, the middle of 10 columns, pans 0 even though the hit cell is in the last
  // column.
  EXPECT_EQ(lastPan(0), 0);
}

TEST_F(CellsTest, AMultiHitBlockTakesFourHitsAndScoresOnTheLast) {
  // The adjacent literals join into one 10-cell row that starts with 'd'.
  loadGrids({{"d"
              "........."}});
  ballOn(Mode::kNormal, 0, 0);
  std::string trail;
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(hitCell(0, 0, 0));
    trail += glyphOfKind(cellAt(0, 0));
  }
  // Each hit lowers the block by one strength, d to c to b to a, and the fourth removes it; only
  // that last hit scores 10.
  EXPECT_EQ(trail, "cba.");
  EXPECT_EQ(Game::s_score, 10);
  EXPECT_EQ(Game::s_cellsDestroyed, 1);
}

TEST_F(CellsTest, IceFreezesTheSquareKeepingBonusCodes) {
  loadGrids({{"..........", ".#ab......", ".dBx......", ".Hcf......"}});
  cellAt(3, 1) |= 5 << kBonusShift;
  ballOn(Mode::kIce, 2, 2);
  freezeAround(2, 2);
  // Only the 3 by 3 square round (2, 2) changes: a, b, d and c become frozen at 2 points each, 8
  // in all, while '#', 'H', 'B', 'x' and the already frozen 'f' stay.
  EXPECT_EQ(kinds(), (Rows{"..........", ".#ff......", ".fBx......", ".Hff......", "..........",
                           ".........."}));
  // Freezing replaces the cell's kind bits with kCellFrozen but keeps its bonus code.
  EXPECT_EQ(cellAt(3, 1), 5 << kBonusShift | kCellFrozen);
  EXPECT_EQ(Game::s_score, 8);
  EXPECT_EQ(Game::s_cellsDestroyed, 0);
}

TEST_F(CellsTest, AFrozenGroupGoesWholeThroughDiagonalsAndLaunchesItsCapsules) {
  loadGrids({{"f.........", ".f........", "..f.f.....", "...f......", "a....f...."}});
  cellAt(2, 2) |= 8 << kBonusShift;
  cellAt(4, 2) |= 2 << kBonusShift;
  ballOn(Mode::kNormal, 0, 0);
  EXPECT_TRUE(hitCell(0, 0, 0));
  // Diagonal contact links (0,0), (1,1), (2,2), (3,3) and (4,2) into one group of five, 3 points
  // each for 15. The 'f' at (5,4) touches none of them and stays.
  EXPECT_EQ(kinds(), (Rows{"..........", "..........", "..........", "..........", "a....f....",
                           ".........."}));
  EXPECT_EQ(Game::s_score, 15);
  EXPECT_EQ(Game::s_cellsDestroyed, 5);
  // One capsule each from the bonus codes at (2,2) and (4,2), both inside the group.
  EXPECT_EQ(capsulesInFlight(), 2);
  EXPECT_EQ(effectsOfKind(kEffectFrozenBreak), 5);
}

TEST_F(CellsTest, AGroupStartedOnAnUnfrozenCellTakesThatCellAndItsFrozenNeighbours) {
  loadGrids({{"cf.f......"}});
  destroyFrozenGroup(0, 0, 90);
  // The unfrozen 'c' and its frozen neighbour go together at 3 points each; the 'f' two cells away
  // is not a neighbour and stays.
  EXPECT_EQ(kinds()[0], "...f......");
  EXPECT_EQ(Game::s_score, 6);
  EXPECT_EQ(Game::s_cellsDestroyed, 2);
}

TEST_F(CellsTest, BombsChainAndSpareHardBlocksAndTeleports) {
  loadGrids({{"..........", "...#H.....", "..aBBBa...", "...T......"}});
  ballOn(Mode::kNormal, 4, 2);
  EXPECT_TRUE(hitCell(4, 2, 0));
  // Three bombs go off in a chain, with three sounds and three blast effects. The blasts clear '#'
  // and both 'a' blocks, but leave 'H' and the teleport 'T'.
  EXPECT_EQ(kinds(), (Rows{"..........", "....H.....", "..........", "...T......", "..........",
                           ".........."}));
  EXPECT_EQ(Game::s_score, 25 + 10 + 10);
  EXPECT_EQ(Game::s_cellsDestroyed, 3);
  EXPECT_EQ(sounds(), (Sounds{2, 2, 2}));
  EXPECT_EQ(effectsOfKind(kEffectBlast), 3);
}

TEST_F(CellsTest, ABlastTriggersClosedSensorsForAPointAndBurstsGrowth) {
  loadGrids({{"xG........", "Bb........", "..a......."}});
  ballOn(Mode::kNormal, 0, 1);
  hitCell(0, 1, 0);
  DPtr<ItemSensor> sensor = Game::s_sensors[0];
  EXPECT_FALSE(sensor->closed);
  // The growth block bursts (3) and strengthens the block beside it before the blast reaches it.
  EXPECT_EQ(kinds()[0], "x.........");
  EXPECT_EQ(kinds()[1], "..........");
  // One point for the triggered sensor, 3 for the growth burst, and 10 for the block the blast
  // then destroys.
  EXPECT_EQ(Game::s_score, 1 + 3 + 10);
}

TEST_F(CellsTest, AMineCrossesAnOpenSensorAndBlowsUpOnAClosedOne) {
  loadGrids({{"..........", "....x....."}});
  const int32_t mine = ballOn(Mode::kMine, 4, 1);
  DPtr<ItemSensor> sensor = Game::s_sensors[0];
  sensor->trigger();
  // An open sensor lets the mine through: no reflection and no sound.
  EXPECT_FALSE(hitCell(4, 1, mine));
  EXPECT_TRUE(sounds().empty());
  sensor->closed = true;
  EXPECT_TRUE(hitCell(4, 1, mine));
  EXPECT_EQ(sounds(), Sounds{2});
  // The closed sensor sets the mine off but is not destroyed; the hit opens it instead.
  EXPECT_EQ(kinds()[1], "....x.....");
  EXPECT_FALSE(sensor->closed);
}

TEST_F(CellsTest, AMineExplodesOnAnEmptyTopRow) {
  loadGrids({{"..........", "..aaa....."}});
  const int32_t mine = ballOn(Mode::kMine, 3, 0);
  // The hit cell (3, 0) is empty, yet on row 0 the mine explodes. Its blast clears the three 'a'
  // blocks below, 10 points each.
  EXPECT_TRUE(hitCell(3, 0, mine));
  EXPECT_EQ(kinds()[1], "..........");
  EXPECT_EQ(Game::s_score, 30);
}

TEST_F(CellsTest, GrowthStrengthensBlocksAroundItAndSeedsTheEmptyCells) {
  loadGrids({{"..........", ".abc......", ".dG#......", ".........."}});
  ballOn(Mode::kNormal, 2, 2);
  EXPECT_TRUE(hitCell(2, 2, 0));
  // a, b and c each step up one strength. 'd', already the strongest, and the hard '#' stay as
  // they were.
  EXPECT_EQ(kinds()[1], ".bcd......");
  EXPECT_EQ(kinds()[2], ".d.#......");
  // The growth block is destroyed for 3 points, and four growth effects are started round it.
  EXPECT_EQ(effectsOfKind(kEffectGrowth), 4);
  EXPECT_EQ(Game::s_score, 3);
  EXPECT_EQ(Game::s_cellsDestroyed, 1);
}

TEST_F(CellsTest, ATeleportSendsTheBallToTheOtherPortal) {
  loadGrids({{"..........", ".T........", "..........", "..........", "........T."}});
  ballOn(Mode::kNormal, 1, 1);
  EXPECT_FALSE(hitCell(1, 1, 0));
  DPtr<ItemBall> b = ball(0);
  // The ball lands on the centre of the portal at (8, 4), and hitCell reports no reflection.
  EXPECT_EQ(b->x, 8 * kOne + kOne / 2);
  EXPECT_EQ(b->y, 4 * kOne + kOne / 2);
  EXPECT_EQ(sounds(), Sounds{6});
  EXPECT_FALSE(DPtr<ItemEffect>(Game::s_cellEffects[1])->cycleDone);
  EXPECT_EQ(effectsOfKind(kEffectTeleportIn), 1);
  EXPECT_EQ(effectsOfKind(kEffectTeleportOut), 1);
  // The portal it came out of recharges before it sends the ball back.
  EXPECT_FALSE(hitCell(8, 4, 0));
  EXPECT_EQ(b->x, 8 * kOne + kOne / 2);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(CellsTest, ALonePortalGivesUpAfterTenDrawsAndKeepsTheBall) {
  loadGrids({{"..........", ".T........"}});
  ballOn(Mode::kNormal, 1, 1);
  DRandom reference(2);
  // The reference is seeded with 2 and advanced ten times. The check below holds only if play's
  // generator started from the same seed and the search took exactly ten draws from it.
  for (int i = 0; i < 10; ++i) reference.nextInt();
  EXPECT_FALSE(hitCell(1, 1, 0));
  // With no second portal, the ball stays on the portal it hit.
  EXPECT_EQ(ball(0)->x, kOne + kOne / 2);
  EXPECT_EQ(Game::s_playRandom->nextInt(), reference.nextInt());
}

TEST_F(CellsTest, LevelClearedOnlyWithoutBlocksAndGrowth) {
  struct Case {
    std::vector<std::vector<std::string>> grids;
    bool cleared;
  };
  // Only blocks, frozen cells and growth count as left: grids holding just '#', 'H', sensors,
  // bombs and teleports are cleared, as are grids with no cells at all.
  const Case cases[] = {
      {{{"#HxyzBT..."}}, true},
      {{{"#HxyzBT..."}, {"....a....."}}, false},
      {{{"f........."}}, false},
      {{{"G........."}}, false},
      {{{"d........."}}, false},
      {{{".........."}, {".........."}}, true},
  };
  for (const Case& c : cases) {
    loadGrids(c.grids);
    EXPECT_EQ(isLevelCleared(), c.cleared);
  }
  // A solid cell that still carries a bonus code does not stop the level being cleared.
  cellAt(0, 0) = kCellSolid | 9 << kBonusShift;
  EXPECT_TRUE(isLevelCleared());
  // With no grids at all, the level counts as cleared.
  Game::s_grids = nullptr;
  EXPECT_TRUE(isLevelCleared());
}

TEST_F(CellsTest, ACapsuleLeavesFromTheCellCornerAtHalfSpeedOrIsLost) {
  loadGrids({{"..a......."}});
  cellAt(2, 0) |= 3 << kBonusShift;
  Game::s_speedLevel = 2;
  launchBonus(2, 0, 90);
  DPtr<ItemBonus> capsule = Game::s_bonuses[0];
  // The capsule's kind is the cell's bonus code minus one: code 3 gives kind 2.
  EXPECT_EQ(capsule->kind, 2);
  EXPECT_EQ(capsule->x, 2 * kOne);
  EXPECT_EQ(capsule->y, 0);
  // At speed level 2, the capsule falls straight down at half of 0x3BBB.
  EXPECT_EQ(capsule->vy, 0x3BBB / 2);
  EXPECT_EQ(cellAt(2, 0), kCellOneHit);
  launchBonus(2, 0, 90);
  // The first launch cleared the bonus bits, so a second launch from the same cell adds no
  // capsule.
  EXPECT_EQ(capsulesInFlight(), 1);

  for (int32_t i = 0; i < Game::s_bonuses->length; ++i) Game::s_bonuses[i]->kind = 0;
  cellAt(2, 0) |= 3 << kBonusShift;
  launchBonus(2, 0, 90);
  // The bonus bits are cleared from the cell in this case too.
  EXPECT_EQ(cellAt(2, 0), kCellOneHit);
}

TEST_F(CellsTest, EffectsTakeAFreeEntryOrRestartTheFirst) {
  spawnEffect(kEffectBlast, 2, 3);
  DPtr<ItemEffect> first = Game::s_effects[0];
  // Cell-based kinds scale column and row by 22: column 2 gives x = 10 + 2 * 22 + 11 and row 3
  // gives y = 11 + 3 * 22 + 11.
  EXPECT_EQ(first->x, 10 + 44 + 11);
  EXPECT_EQ(first->y, 11 + 66 + 11);
  EXPECT_EQ(first->frameCount, 4);
  EXPECT_EQ(first->ticksPerFrame, 3);
  spawnEffect(kEffectGlue, 17, 250);
  DPtr<ItemEffect> glue = Game::s_effects[1];
  // A glue effect takes its coordinates as given, with no scaling.
  EXPECT_EQ(glue->x, 17);
  EXPECT_EQ(glue->y, 250);
  EXPECT_EQ(glue->frameCount, 3);
  spawnEffect(7, 0, 0);
  // Kind 7 is refused, so entry 2 stays free with kind -1.
  EXPECT_EQ(DPtr<ItemEffect>(Game::s_effects[2])->kind, -1);
  for (int32_t i = 2; i < Game::s_effects->length; ++i) spawnEffect(kEffectBreak, 0, 0);
  spawnEffect(kEffectTeleportOut, 9, 5);
  // With every entry busy, the new effect restarts entry 0, the first one.
  EXPECT_EQ(first->kind, kEffectTeleportOut);
  EXPECT_EQ(first->column, 9);
}

TEST_F(CellsTest, EachEffectKindTakesItsFrameCountAndTicksFromItsRowOfTheTables) {
  Game::s_effectFrameCounts = ints({10, 11, 12, 13, 14, 15});
  Game::s_effectFrameTicks = ints({20, 21, 22, 23, 24, 25});
  // Blast, break, frozen break, growth, glue, teleport in and out.
  const int32_t rows[] = {0, 1, 2, 1, 3, 4, 5};
  for (int32_t kind = kEffectBlast; kind <= kEffectTeleportOut; ++kind) {
    SCOPED_TRACE(kind);
    Game::s_effects = newEffectPool(1);
    spawnEffect(kind, 1, 1);
    DPtr<ItemEffect> effect = Game::s_effects[0];
    EXPECT_EQ(effect->frameCount, 10 + rows[kind]);
    EXPECT_EQ(effect->ticksPerFrame, 20 + rows[kind]);
  }
}

TEST_F(CellsTest, ACapsuleFliesOffAlongTheAngleOfTheBallThatFreedIt) {
  struct Case {
    const char* what;
    Rows grid;
    int32_t col, row;
    Mode mode;
    int32_t bonusCol, bonusRow;
  };
  const Case cases[] = {
      {"a block", {"..a......."}, 2, 0, Mode::kNormal, 2, 0},
      {"a block a bomb blasts", {".Ba......."}, 1, 0, Mode::kNormal, 2, 0},
      {"a frozen group", {"..ff......"}, 2, 0, Mode::kNormal, 3, 0},
      {"a block a mine blasts", {"..a......."}, 1, 0, Mode::kMine, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game::s_bonuses = newCapsulePool();
    loadGrids({c.grid});
    cellAt(c.bonusCol, c.bonusRow) |= 5 << kBonusShift;
    const int32_t index = ballOn(c.mode, c.col, c.row);
    ball(index)->angle = 180;
    hitCell(c.col, c.row, index);
    DPtr<ItemBonus> capsule = Game::s_bonuses[0];
    // Bonus code 5 gives kind 4, as in the launch test, whichever path freed the cell: a direct
    // hit, a bomb's blast, a frozen group or a mine.
    ASSERT_EQ(capsule->kind, 4);
    // Half the speed of level 0, 7/32 of a cell, straight left.
    EXPECT_EQ(capsule->vx, -0x1C00);
    EXPECT_EQ(capsule->vy, 0);
  }
}

}  // namespace
}  // namespace zelvar::test
