#pragma once
// A ball of the pool Game::s_balls: ordinary balls in the first entries, projectiles (mines
// and gun shots) in the last Game::s_projectileSlots. Position in cell units (16.16), angle in
// whole degrees with 0 right and 90 straight down.
#include <cstdint>

#include "common/lang/DObject.h"
#include "zelvar/application/Game.h"

namespace zelvar {

enum BallMode : int32_t {
  kModeNone = 0,
  kModeGhost = 1,
  kModeFire = 2,
  kModeIce = 3,
  kModeGlueShort = 4,
  kModeGlue = 5,
  kModeSix = 6,
};

class ItemBall : public tqm::lang::DObject {
 public:
  DOBJECT_CLASS_NAME(ItemBall)

  ItemBall();

  void init(int32_t x, int32_t y, int32_t angle);
  // Moves by `distance` along the angle unless glued; counts the glue and mode timers.
  virtual void move(int32_t distance);
  virtual void bounceX();
  virtual void bounceY();
  // Turns the angle 10 degrees toward the point (tx, ty).
  virtual void steerTo(int32_t tx, int32_t ty);
  virtual void applyMode(int32_t mode);

  bool isMine() const { return fire && projectile; }

  int32_t x = 0;
  int32_t y = 0;
  int32_t angle = 0;
  // The picture's animation frame and a rocket's flame frame, advanced by the painter.
  int32_t frame = 0;
  int32_t flameFrame = 0;
  // Positions before the last three moves, newest first.
  DPtr<DintArray> xHistory;
  DPtr<DintArray> yHistory;
  // +10 or -10: the last turn of steerTo.
  int32_t steerStep = 0;
  // The first-sub-step move of a projectile without the fire mode.
  int32_t ownMoveDistance = 0;
  bool active = false;
  bool ghost = false;
  bool fire = false;
  bool ice = false;
  bool glued = false;
  bool modeSix = false;
  bool projectile = false;
  int32_t ghostTicks = 0;
  int32_t fireTicks = 0;
  int32_t iceTicks = 0;
  int32_t glueTicks = 0;
  // Ball x minus paddle x when it was glued.
  int32_t glueOffset = 0;
};

// Entries below this carry ordinary balls.
int32_t ordinaryBallCount();
// A pool of Game::s_ballLimit inactive balls.
DPtr<DObjectArrayOf<ItemBall>> newBallPool();

}  // namespace zelvar
