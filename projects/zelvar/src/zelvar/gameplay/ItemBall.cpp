/*
 * Moves a ball and keeps its modes. move first shifts the old position into the three-slot
 * history, then advances along the angle in 16.16 unless the ball is glued, in which case it
 * counts the glue down instead. Ghost, fire and ice timers count only while play is in GS_PLAYING
 * and the clock bonus is off. applyMode makes those three modes exclusive and converts their
 * lengths from milliseconds to steps. The bounces and steerTo keep the angle in 0..359.
 */
#include "zelvar/gameplay/ItemBall.h"

#include "gamelib/FixedPoint.h"
#include "zelvar/gameplay/GameState.h"
#include "zelvar/gameplay/Paddle.h"

namespace zelvar {

namespace {

using tqm::gamelib::fpAtanDeg;
using tqm::gamelib::fpCosDeg;
using tqm::gamelib::fpDiv;
using tqm::gamelib::fpMul;
using tqm::gamelib::fpSinDeg;

// Must match the three slots that shift writes.
constexpr int32_t kHistoryLength = 3;
constexpr int32_t kSteerDegrees = 10;

// Milliseconds to steps: 10000 ms at 20 ms per step is 500.
int32_t ticksOf(int32_t milliseconds) { return milliseconds / Game::s_processTick; }

void shift(DintArray& history, int32_t current) {
  history[2] = history[1];
  history[1] = history[0];
  history[0] = current;
}

// Counts a running mode timer down; the mode ends when it reaches 0. A mine's fire has no
// timer and lasts.
void countMode(bool& mode, int32_t& ticks) {
  if (mode && ticks > 0 && --ticks == 0) mode = false;
}

}  // namespace

ItemBall::ItemBall() : xHistory(new DintArray(kHistoryLength)), yHistory(new DintArray(kHistoryLength)) {}

void ItemBall::init(int32_t x0, int32_t y0, int32_t angle0) {
  x = x0;
  y = y0;
  angle = angle0;
  frame = flameFrame = 0;
  for (int32_t i = 0; i < kHistoryLength; ++i) {
    xHistory[i] = 0;
    yHistory[i] = 0;
  }
  steerStep = 0;
  ownMoveDistance = 0;
  active = true;
  ghost = fire = ice = glued = modeSix = projectile = false;
  ghostTicks = fireTicks = iceTicks = glueTicks = 0;
  glueOffset = 0;
}

void ItemBall::move(int32_t distance) {
  shift(*xHistory, x);
  shift(*yHistory, y);
  modeSix = false;
  if (!glued) {
    x += fpMul(fpCosDeg(angle), distance);
    y += fpMul(fpSinDeg(angle), distance);
  } else if (--glueTicks <= 0) {
    glued = false;
  }
  // Glue counts in every state, but the mode timers pause under the clock bonus and outside
  // GS_PLAYING.
  if (Game::s_clockBonusOn || Game::s_gameState != GS_PLAYING) return;
  countMode(ghost, ghostTicks);
  countMode(fire, fireTicks);
  countMode(ice, iceTicks);
}

void ItemBall::bounceX() {
  // Mirrors off a vertical wall: 30 becomes 150, and 200 becomes -20, then 340.
  angle = 180 - angle;
  while (angle < 0) angle += 360;
}

void ItemBall::bounceY() {
  // Mirrors off a horizontal wall: 30 becomes 330.
  angle = -angle;
  while (angle < 0) angle += 360;
}

void ItemBall::steerTo(int32_t tx, int32_t ty) {
  // The heading comes from the arctangent of the slope, plus 180 when the target is not below the
  // ball. The turn is normalised to 0..359, and turns over 180 go the other way: at angle 350 with
  // heading 10, the turn is 20, so the ball turns +10 to angle 0.
  if (x == tx && y == ty) return;
  int32_t heading;
  if (y == ty)
    heading = x < tx ? 0 : 180;
  else if (x == tx)
    heading = y < ty ? 90 : 270;
  else
    heading = fpAtanDeg(fpDiv(ty - y, tx - x)) + (y < ty ? 0 : 180);
  const int32_t turn = ((heading - angle) % 360 + 360) % 360;
  // A target straight behind gives no turn at all.
  if (turn == 180) return;
  steerStep = turn > 180 ? -kSteerDegrees : kSteerDegrees;
  angle = ((angle + steerStep) % 360 + 360) % 360;
}

void ItemBall::applyMode(int32_t mode) {
  switch (mode) {
    case kModeNone:
      ghost = fire = ice = false;
      break;
    case kModeGhost:
      ghost = true;
      fire = ice = false;
      ghostTicks = ticksOf(10000);
      break;
    case kModeFire:
      fire = true;
      ghost = ice = false;
      fireTicks = ticksOf(30000);
      break;
    case kModeIce:
      ice = true;
      ghost = fire = false;
      iceTicks = ticksOf(60000);
      break;
    case kModeGlueShort:
    case kModeGlue:
      glued = true;
      glueOffset = x - Paddle::s_x;
      glueTicks = ticksOf(mode == kModeGlue ? 5000 : 1000);
      break;
    case kModeSix:
      modeSix = true;
      break;
    default:
      break;
  }
}

int32_t ordinaryBallCount() { return Game::s_ballLimit - Game::s_projectileSlots; }

DPtr<DObjectArrayOf<ItemBall>> newBallPool() {
  DPtr<DObjectArrayOf<ItemBall>> pool = new DObjectArrayOf<ItemBall>(Game::s_ballLimit);
  for (int32_t i = 0; i < pool->length; ++i) pool[i] = new ItemBall();
  return pool;
}

}  // namespace zelvar
