/*
 * Turns a caught capsule kind into its effect on the shared Game state: ball modes, speed level,
 * paddle size, extra balls, a mine shot, or a timed bonus handed to startTimedBonus. Ball work
 * goes through the Game::s_balls pool, whose first ordinaryBallCount() entries are the ordinary
 * balls and whose upper entries serve projectiles. releasePlayObjects drops the per-level arrays
 * so the next level can rebuild them.
 */
#include "zelvar/gameplay/CaughtBonus.h"

#include <algorithm>

#include "gamelib/FixedPoint.h"
#include "zelvar/application/Game.h"
#include "zelvar/gameplay/BonusKind.h"
#include "zelvar/gameplay/ItemBall.h"
#include "zelvar/gameplay/Paddle.h"
#include "zelvar/gameplay/Particles.h"
#include "zelvar/gameplay/TimedBonuses.h"

namespace zelvar {

namespace {

using tqm::gamelib::fpFromInt;
using tqm::gamelib::fpToInt;

constexpr int32_t kSplitDegrees = 15;
constexpr int32_t kMaxSpeedLevel = 3;
constexpr int32_t kStraightUp = 270;

DPtr<ItemBall> ballAt(int32_t index) { return Game::s_balls[index]; }

// Every ordinary ball gets the mode, active or not, so a ball brought into play later already
// carries it.
void applyModeToOrdinaryBalls(int32_t mode) {
  for (int32_t i = 0; i < ordinaryBallCount(); ++i)
    if (DPtr<ItemBall> ball = ballAt(i)) ball->applyMode(mode);
}

// Each ball active before the catch gains up to two companions 15 degrees either side, in the
// lowest free entries. A companion stays inactive until every source is served, so that only
// balls active before the catch count as sources; the entries below `next` are then all balls.
void splitBalls() {
  const int32_t count = ordinaryBallCount();
  int32_t next = 0;
  for (int32_t i = 0; i < count; ++i) {
    DPtr<ItemBall> source = ballAt(i);
    if (!source->active) continue;
    // Wraps into 0..359: a source at 5 degrees gives companions at 350 and 20.
    const int32_t angles[] = {(source->angle + 360 - kSplitDegrees) % 360,
                              (source->angle + kSplitDegrees) % 360};
    for (int32_t angle : angles) {
      while (next < count && ballAt(next)->active) ++next;
      // Once no free entry is left, no later source gains a companion.
      if (next == count) break;
      DPtr<ItemBall> companion = ballAt(next++);
      companion->init(source->x, source->y, angle);
      companion->active = false;
    }
  }
  for (int32_t i = 0; i < next; ++i) ballAt(i)->active = true;
}

void launchMine() {
  // Only entries from the projectile area up to s_ballLimit are searched; the first inactive one
  // becomes the mine, and with none free the catch does nothing.
  for (int32_t i = Game::s_balls->length - Game::s_projectileSlots; i < Game::s_ballLimit; ++i) {
    DPtr<ItemBall> ball = ballAt(i);
    if (ball->active) continue;
    // The paddle's centre is cut to a whole unit, and the mine starts one unit above the paddle,
    // heading straight up.
    ball->init(fpFromInt(fpToInt(Paddle::s_x + Paddle::s_width / 2)),
               Paddle::s_y - Game::s_fixedOne, kStraightUp);
    ball->fire = true;
    ball->projectile = true;
    return;
  }
}

}  // namespace

void applyCaughtBonus(int32_t kind) {
  switch (kind) {
    case kBonusGhost:
    case kBonusFire:
    case kBonusIce:
      // Ghost, fire and ice give modes 1, 2 and 3.
      applyModeToOrdinaryBalls(kind + 1);
      break;
    case kBonusGlue:
      startTimedBonus(kTimedGlue);
      break;
    case kBonusSpeedDown:
      // Clamped to 0..kMaxSpeedLevel, so a slow-down at level 0 or a speed-up at level 3 changes
      // nothing.
      Game::s_speedLevel = std::max(Game::s_speedLevel - 1, 0);
      break;
    case kBonusSpeedUp:
      Game::s_speedLevel = std::min(Game::s_speedLevel + 1, kMaxSpeedLevel);
      break;
    case kBonusShrink:
      shrinkPaddle();
      break;
    case kBonusEnlarge:
      enlargePaddle();
      break;
    case kBonusThreeBalls:
      splitBalls();
      break;
    case kBonusNet:
      startTimedBonus(kTimedNet);
      break;
    case kBonusAuto:
      startTimedBonus(kTimedAuto);
      break;
    case kBonusClock:
      startTimedBonus(kTimedClock);
      break;
    case kBonusRadio:
      startTimedBonus(kTimedRadio);
      break;
    case kBonusMine:
      launchMine();
      break;
    case kBonusGun:
      startTimedBonus(kTimedGun);
      break;
    case kBonusTeleport:
      startTimedBonus(kTimedTeleport);
      break;
    // Any other value, such as one runDebugEntry can pass, is ignored.
    default:
      break;
  }
}

void releasePlayObjects() {
  clearParticles();
  Game::s_grids = nullptr;
  Game::s_gridStarted = false;
  Game::s_balls = nullptr;
  Game::s_bgObjects = nullptr;
  Game::s_cellEffects = nullptr;
  Game::s_sensors = nullptr;
  Game::s_kindAnimTimers = nullptr;
  Game::s_kindAnimFrames = nullptr;
}

}  // namespace zelvar
