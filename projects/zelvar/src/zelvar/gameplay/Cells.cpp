/*
 * Applies a ball's contact with a cell of the current grid, along with the knock-on rules:
 * breaking, wearing down, freezing, frozen-group shattering, bomb blasts, growth, teleports and
 * sensors. hitCell is the entry point. It asks kindMet what the ball meets, changes the cell word
 * through cellAt and returns whether the ball reflects. Destroyed cells add to Game::s_score and
 * s_cellsDestroyed, release their capsule through launchBonus and start an effect from the shared
 * s_effects pool. isLevelCleared scans every grid for the breakable kinds that remain.
 */
#include "zelvar/gameplay/Cells.h"

#include <algorithm>

#include "gamelib/FixedPoint.h"
#include "zelvar/application/Game.h"
#include "zelvar/gameplay/ItemBall.h"
#include "zelvar/gameplay/ItemBonus.h"
#include "zelvar/gameplay/ItemEffect.h"
#include "zelvar/gameplay/ItemSensor.h"
#include "zelvar/gameplay/Particles.h"
#include "zelvar/gameplay/PlayMath.h"

namespace zelvar {

namespace {

using tqm::gamelib::fpDiv;
using tqm::gamelib::fpFromInt;
using tqm::gamelib::fpMul;
using tqm::gamelib::fpToInt;

enum Sound : int32_t {
  kSoundHit = 0,
  kSoundBomb = 2,
  kSoundIce = 3,
  kSoundBreak = 4,
  kSoundTeleport = 6,
  kSoundSensor = 7,
};

constexpr int32_t kBlockScore = 10;
constexpr int32_t kSolidBlastScore = 25;
constexpr int32_t kFrozenScore = 3;
constexpr int32_t kGrowthScore = 3;
constexpr int32_t kFreezeScore = 2;
constexpr int32_t kSensorBlastScore = 1;
constexpr int32_t kTeleportDraws = 10;
// Half a unit in 16.16 fixed point; it puts a teleported ball at the centre of its exit cell.
constexpr int32_t kHalfCell = 0x8000;
// Row of the effect tables per effect kind.
constexpr int32_t kEffectTableIndex[] = {0, 1, 2, 1, 3, 4, 5};

bool isSensor(int32_t kind) { return kind >= kCellSensor0 && kind <= kCellSensor2; }
bool isBlock(int32_t kind) { return kind >= kCellOneHit && kind <= kCellFourHits; }
bool inGrid(int32_t col, int32_t row) {
  return col >= 0 && col < kGridColumns && row >= 0 && row < kGridRows;
}

DPtr<ItemSensor> sensorOf(int32_t word) { return Game::s_sensors[cellObjectIndex(word)]; }
// A closed sensor is the one that reflects, triggers and blasts.
bool sensorActive(int32_t word) { return sensorOf(word)->closed; }

void play(int32_t sound, const ItemBall& ball) { Game::playSound(sound, panAt(ball.x)); }

void burst(const ItemBall& ball) {
  spawnParticles(Game::s_hitParticles, Game::s_fieldX + pixelsOf(ball.x),
                 Game::s_fieldY + pixelsOf(ball.y));
}

// The capsule is launched before the word is cleared, because launchBonus reads it from bits 8-15.
void destroyByBall(int32_t col, int32_t row, const ItemBall& ball) {
  launchBonus(col, row, ball.angle);
  cellAt(col, row) = 0;
  spawnEffect(kEffectBreak, col, row);
  ++Game::s_cellsDestroyed;
  Game::s_score += kBlockScore;
  play(kSoundBreak, ball);
}

// Clears the growth cell, then goes over its 3x3 box. Each empty cell, the cleared centre
// included, gets a growth effect. One-, two- and three-hit blocks gain a hit: a two-hit block (3)
// becomes three-hit (4). Four-hit blocks stay as they are.
void growthBurst(int32_t col, int32_t row) {
  cellAt(col, row) = 0;
  ++Game::s_cellsDestroyed;
  Game::s_score += kGrowthScore;
  for (int32_t r = row - 1; r <= row + 1; ++r)
    for (int32_t c = col - 1; c <= col + 1; ++c) {
      if (!inGrid(c, r)) continue;
      int32_t& word = cellAt(c, r);
      const int32_t kind = word & kKindMask;
      if (kind == kCellEmpty)
        spawnEffect(kEffectGrowth, c, r);
      else if (kind >= kCellOneHit && kind <= kCellThreeHits)
        ++word;
    }
}

// Teleport, hard and empty neighbours are left alone, and so are open sensors.
void blastNeighbour(int32_t c, int32_t r, int32_t ballIndex, const ItemBall& ball) {
  int32_t& word = cellAt(c, r);
  const int32_t kind = word & kKindMask;
  if (kind == kCellSolid) {
    word = 0;
    ++Game::s_cellsDestroyed;
    Game::s_score += kSolidBlastScore;
  } else if (isBlock(kind)) {
    spawnEffect(kEffectBreak, c, r);
    launchBonus(c, r, ball.angle);
    cellAt(c, r) = 0;
    ++Game::s_cellsDestroyed;
    Game::s_score += kBlockScore;
  } else if (kind == kCellFrozen) {
    destroyFrozenGroup(c, r, ball.angle);
  } else if (isSensor(kind)) {
    if (!sensorActive(word)) return;
    sensorOf(word)->trigger();
    Game::s_score += kSensorBlastScore;
  } else if (kind == kCellBomb) {
    // The chained bomb clears its own cell before its blast, so a chain ends.
    hitCell(c, r, ballIndex);
  } else if (kind == kCellGrowth) {
    growthBurst(c, r);
  }
}

void bombBlast(int32_t col, int32_t row, int32_t ballIndex, const ItemBall& ball) {
  play(kSoundBomb, ball);
  spawnEffect(kEffectBlast, col, row);
  int32_t& word = cellAt(col, row);
  const int32_t kind = word & kKindMask;
  // An ordinary ball only reaches this on a bomb, so its cell is cleared. A mine reaches it on
  // whatever it struck: a closed sensor is triggered, teleport and hard cells survive, and
  // anything else is cleared. The centre cell gives no score or capsule here.
  if (!ball.isMine())
    word = 0;
  else if (isSensor(kind))
    sensorOf(word)->trigger();
  else if (kind != kCellTeleport && kind != kCellHard)
    word = 0;
  // Each in-grid neighbour in the 3x3 box is blasted; a bomb in corner (0,0) reaches only three.
  for (int32_t r = row - 1; r <= row + 1; ++r)
    for (int32_t c = col - 1; c <= col + 1; ++c)
      if (inGrid(c, r) && !(c == col && r == row)) blastNeighbour(c, r, ballIndex, ball);
}

bool teleport(int32_t col, int32_t row, ItemBall& ball) {
  const int32_t self = cellObjectIndex(cellAt(col, row));
  DPtr<DObjectArrayOf<ItemEffect>> portals = Game::s_cellEffects;
  // A portal still in its cycle lets the ball pass untouched.
  if (!DPtr<ItemEffect>(portals[self])->cycleDone) return false;
  play(kSoundTeleport, ball);
  spawnEffect(kEffectTeleportIn, col, row);
  int32_t target = self;
  // Makes up to ten draws for a portal other than the entry. With a single portal, or ten draws
  // that all land on the entry, the ball comes out where it went in.
  for (int32_t i = 0; i < kTeleportDraws && target == self; ++i)
    target = randomBelow(*Game::s_playRandom, portals->length);
  DPtr<ItemEffect> exit = portals[target];
  // Column 3 gives x = 3.5 units, the centre of the exit cell.
  ball.x = fpFromInt(exit->column) + kHalfCell;
  ball.y = fpFromInt(exit->row) + kHalfCell;
  exit->reset();
  spawnEffect(kEffectTeleportOut, exit->column, exit->row);
  // A teleport never reflects, so the ball carries on from the exit.
  return false;
}

// The kind a ball meets: a mine explodes on everything but an open sensor, and on row 0 even
// where it is empty.
int32_t kindMet(int32_t word, int32_t row, const ItemBall& ball) {
  const int32_t kind = word & kKindMask;
  if (!ball.isMine() || (kind == kCellEmpty && row != 0)) return kind;
  if (!isSensor(kind) || sensorActive(word)) return kCellBomb;
  return kind;
}

}  // namespace

int32_t& cellAt(int32_t col, int32_t row) { return Game::s_grids[Game::s_gridIndex][row][col]; }

// x is in 16.16 cell units across the ten columns. For x = 5.0: 5/10 * 256 - 128 = 0, the centre
// pan.
int32_t panAt(int32_t x) {
  return fpToInt(fpMul(fpDiv(x, fpFromInt(10)), fpFromInt(256))) - 128;
}

bool hitCell(int32_t col, int32_t row, int32_t ballIndex) {
  if (!inGrid(col, row)) return false;
  DPtr<ItemBall> ballPtr = Game::s_balls[ballIndex];
  ItemBall& ball = *ballPtr;
  int32_t& word = cellAt(col, row);
  const int32_t kind = kindMet(word, row, ball);
  switch (kind) {
    case kCellEmpty:
    // Kinds 12 and 15 have no name here; like empty cells, they never touch the ball.
    case 12:
    case 15:
      return false;
    case kCellSolid:
    case kCellHard:
      // Solid and hard cells reflect every ball, ghosts included; only the particles are skipped
      // for a ghost.
      if (!ball.ghost) burst(ball);
      play(kSoundHit, ball);
      return true;
    default:
      break;
  }
  // A ghost passes through every remaining kind.
  if (ball.ghost) return false;
  switch (kind) {
    case kCellOneHit:
      if (!ball.ice) {
        destroyByBall(col, row, ball);
        // A fire ball carries on through the broken block; other balls bounce.
        return !ball.fire;
      }
      play(kSoundIce, ball);
      // The 3x3 freeze includes this block, so it becomes frozen rather than broken.
      freezeAround(col, row);
      return true;
    case kCellTwoHits:
    case kCellThreeHits:
    case kCellFourHits:
      if (ball.fire) {
        destroyByBall(col, row, ball);
        return false;
      }
      burst(ball);
      if (ball.ice) {
        play(kSoundIce, ball);
        freezeAround(col, row);
      } else {
        play(kSoundHit, ball);
        // The kind sits in the low bits and is at least 3 here, so the decrement removes one hit
        // without touching the capsule bits. Four-hit 5 becomes three-hit 4, and two-hit 3 becomes
        // one-hit 2.
        --word;
      }
      return true;
    case kCellFrozen:
      destroyFrozenGroup(col, row, ball.angle);
      play(kSoundBreak, ball);
      return !ball.fire;
    case kCellBomb:
      bombBlast(col, row, ballIndex, ball);
      return true;
    case kCellTeleport:
      return teleport(col, row, ball);
    case kCellGrowth:
      growthBurst(col, row);
      return true;
    default:
      break;
  }
  // An open sensor lets the ball through; a closed one triggers and reflects.
  if (!isSensor(kind) || !sensorActive(word)) return false;
  sensorOf(word)->trigger();
  play(kSoundSensor, ball);
  burst(ball);
  return true;
}

void destroyFrozenGroup(int32_t col, int32_t row, int32_t angle) {
  bool marked[kGridRows][kGridColumns] = {};
  // The start cell is marked whatever its kind.
  marked[row][col] = true;
  // Sweeps the whole grid until a sweep marks nothing new. Each sweep before the last adds at
  // least one 8-connected frozen cell, so a group of n frozen cells needs at most n + 1 sweeps.
  for (bool grew = true; grew;) {
    grew = false;
    for (int32_t r = 0; r < kGridRows; ++r)
      for (int32_t c = 0; c < kGridColumns; ++c) {
        if (!marked[r][c]) continue;
        for (int32_t nr = r - 1; nr <= r + 1; ++nr)
          for (int32_t nc = c - 1; nc <= c + 1; ++nc)
            if (inGrid(nc, nr) && !marked[nr][nc] && (cellAt(nc, nr) & 0xFF) == kCellFrozen) {
              marked[nr][nc] = true;
              grew = true;
            }
      }
  }
  for (int32_t r = 0; r < kGridRows; ++r)
    for (int32_t c = 0; c < kGridColumns; ++c) {
      if (!marked[r][c]) continue;
      // Each marked cell launches its capsule along `angle` before it is cleared, and scores 3.
      launchBonus(c, r, angle);
      cellAt(c, r) = 0;
      spawnEffect(kEffectFrozenBreak, c, r);
      ++Game::s_cellsDestroyed;
      Game::s_score += kFrozenScore;
    }
}

void freezeAround(int32_t col, int32_t row) {
  // The 3x3 box is clamped to the grid, so a corner cell reaches four cells.
  for (int32_t r = std::max(row - 1, 0); r <= std::min(row + 1, kGridRows - 1); ++r)
    for (int32_t c = std::max(col - 1, 0); c <= std::min(col + 1, kGridColumns - 1); ++c) {
      int32_t& word = cellAt(c, r);
      if (!isBlock(word & kKindMask)) continue;
      // Keeps the capsule code in bits 8-15 and drops bits 16 and up; each block frozen scores 2.
      word = (word & 0xFF00) | kCellFrozen;
      Game::s_score += kFreezeScore;
    }
}

bool isLevelCleared() {
  DPtr<DintArray3d> grids = Game::s_grids;
  // With no grids loaded, the level counts as cleared.
  if (!grids) return true;
  for (int32_t g = 0; g < std::min(Game::s_gridCount, grids->length); ++g)
    for (int32_t r = 0; r < kGridRows; ++r)
      for (int32_t c = 0; c < kGridColumns; ++c) {
        const int32_t kind = grids[g][r][c] & kKindMask;
        // Blocks, frozen cells and growth cells must go; solid, hard, bomb, sensor and teleport
        // cells may stay.
        if ((kind >= kCellOneHit && kind <= kCellFrozen) || kind == kCellGrowth) return false;
      }
  return true;
}

void spawnEffect(int32_t kind, int32_t a, int32_t b) {
  // Kinds outside the table's range are ignored.
  if (kind < 0 || kind > kEffectTeleportOut) return;
  DPtr<DObjectArrayOf<ItemEffect>> pool = Game::s_effects;
  DPtr<ItemEffect> effect = pool[0];
  // Uses the first free effect (kind -1); with none free, entry 0 is reused.
  for (int32_t i = 0; i < pool->length; ++i) {
    DPtr<ItemEffect> candidate = pool[i];
    if (candidate->kind == -1) {
      effect = candidate;
      break;
    }
  }
  int32_t x = a;
  int32_t y = b;
  if (kind != kEffectGlue) {
    const int32_t unit = Game::s_unitPx;
    // Pixel centre of the cell: with unit 16 and a = 3, x = fieldX + 48 + 8.
    x = Game::s_fieldX + unit * a + unit / 2;
    y = Game::s_fieldY + unit * b + unit / 2;
  }
  const int32_t table = kEffectTableIndex[kind];
  effect->initAtCell(kind, a, b, x, y, Game::s_effectFrameCounts[table],
                     Game::s_effectFrameTicks[table]);
}

void launchBonus(int32_t col, int32_t row, int32_t angle) {
  int32_t& word = cellAt(col, row);
  // Bits 8-15 hold BonusKind + 1, so 0 means the cell carries no capsule.
  const int32_t code = (word >> kBonusShift) & 0xFF;
  if (code == 0) return;
  // The code is cleared before the pool search, so a cell never launches twice, even when no
  // capsule is free.
  word &= ~0xFF00;
  DPtr<DObjectArrayOf<ItemBonus>> pool = Game::s_bonuses;
  for (int32_t i = 0; i < pool->length; ++i) {
    DPtr<ItemBonus> capsule = pool[i];
    if (capsule->kind != -1) continue;
    // The capsule starts at the cell's grid position in units and moves at the ball speed of the
    // current speed level, with kind code - 1.
    capsule->init(fpFromInt(col), fpFromInt(row), angle, Game::s_ballSpeeds[Game::s_speedLevel],
                  code - 1);
    return;
  }
}

}  // namespace zelvar
