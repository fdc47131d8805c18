/*
 * Moves bonus capsules and tests whether the paddle catches them. init launches a capsule at half
 * the given speed along an angle. Each fall step moves it, bounces it off the field's sides, and
 * adds kGravity downward until the fall speed reaches kTopFallSpeed. isCaught tests the capsule's
 * box against the paddle's box.
 */
#include "zelvar/gameplay/ItemBonus.h"

#include "common/lang/DMath.h"
#include "gamelib/FixedPoint.h"
#include "zelvar/gameplay/Paddle.h"
#include "zelvar/gameplay/PlayMath.h"

namespace zelvar {

namespace {

using tqm::gamelib::fpCosDeg;
using tqm::gamelib::fpMul;
using tqm::gamelib::fpSinDeg;
using tqm::lang::DMath;

constexpr int32_t kTopFallSpeed = 0x8000;
constexpr int32_t kGravity = 0x400;
// Two thirds of a cell: the paddle's thickness for catching.
constexpr int32_t kPaddleThickness = 0xAAAA;

}  // namespace

void ItemBonus::init(int32_t x0, int32_t y0, int32_t angle, int32_t speed, int32_t kind0) {
  x = x0;
  y = y0;
  // Both components use half the speed.
  vx = fpMul(fpCosDeg(angle), speed / 2);
  vy = fpMul(fpSinDeg(angle), speed / 2);
  kind = kind0;
  frame = 0;
}

bool ItemBonus::fall() {
  x += vx;
  y += vy;
  const int32_t one = Game::s_fixedOne;
  // The bounce reverses vx and pushes x back by twice the new speed: vx -0x800 becomes 0x800, and
  // x gains 0x1000.
  if (x - one < 0 && vx < 0) {
    vx = -vx;
    x += 2 * DMath::abs(vx);
  } else if (x + one >= kFieldWidth && vx > 0) {
    vx = -vx;
    x -= 2 * DMath::abs(vx);
  }
  // Starting from rest, vy needs 32 steps to reach 0x8000.
  if (vy < kTopFallSpeed) vy += kGravity;
  return y > Game::s_bonusFloorY;
}

bool isCaught(const ItemBonus& capsule) {
  const int32_t one = Game::s_fixedOne;
  const int32_t half = Game::s_fixedHalf;
  // The capsule spans one unit either side horizontally and half a unit vertically; the boxes must
  // overlap strictly.
  return Paddle::s_x < capsule.x + one && capsule.x - one < Paddle::s_x + Paddle::s_width &&
         Paddle::s_y < capsule.y + half && capsule.y - half < Paddle::s_y + kPaddleThickness;
}

DPtr<DObjectArrayOf<ItemBonus>> newCapsulePool() {
  DPtr<DObjectArrayOf<ItemBonus>> pool = new DObjectArrayOf<ItemBonus>(kCapsuleCount);
  for (int32_t i = 0; i < pool->length; ++i) pool[i] = new ItemBonus();
  return pool;
}

}  // namespace zelvar
