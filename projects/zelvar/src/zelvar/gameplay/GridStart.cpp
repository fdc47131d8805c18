/*
 * Builds the play objects of a grid when play enters it, then drives the scroll between grids and
 * the cell animations. startGrid runs a fixed order: it centres the paddle, clears the background
 * creatures, carries surviving balls onto the paddle, frees effects and capsules, indexes the
 * target grid's sensors and teleports, ends the net, records the grid change, and sets the three
 * layer offsets to scroll in from above or below. The caller then calls stepScroll once per step
 * until it returns true, and the out-scrolls reuse the same offsets. All state shared with the
 * rest of play lives in Game and Paddle statics.
 */
#include "zelvar/gameplay/GridStart.h"

#include <algorithm>

#include "common/lang/DMath.h"
#include "gamelib/FixedPoint.h"
#include "gamelib/GameLib.h"
#include "win/lang/DSystem.h"
#include "zelvar/application/Game.h"
#include "zelvar/gameplay/Cells.h"
#include "zelvar/gameplay/GameState.h"
#include "zelvar/gameplay/ItemBall.h"
#include "zelvar/gameplay/ItemBgObject.h"
#include "zelvar/gameplay/ItemBonus.h"
#include "zelvar/gameplay/ItemEffect.h"
#include "zelvar/gameplay/ItemSensor.h"
#include "zelvar/gameplay/Paddle.h"
#include "zelvar/gameplay/PlayMath.h"
#include "zelvar/gameplay/TimedBonuses.h"

namespace zelvar {

// Game's statics of play's own type, defined where it is complete.
ScrollOffset Game::s_scrollA;
ScrollOffset Game::s_scrollB;
ScrollOffset Game::s_scrollC;

namespace {

using tqm::gamelib::fpFromInt;
using tqm::gamelib::fpToInt;
using tqm::gamelib::GameLib;
using tqm::lang::DMath;
using tqm::lang::DSystem;

// Five cells in 16.16, the x the paddle's centre is put on.
constexpr int32_t kFieldCentre = 5 << 16;
// A ball put on the paddle sits this far right of the paddle's centre line, less its radius.
constexpr int32_t kRestOffset = 0x1A00;
// Straight up, since 90 is straight down; the spread below is added to it.
constexpr int32_t kLaunchAngle = 270;
constexpr int32_t kLaunchSpread = 50;
// Each scroll step covers this fraction of the layer's remaining distance, as set when the scroll
// begins.
constexpr int32_t kStepDivisor = 20;
// Animation kinds below this run back and forth over their frames; later kinds loop from the last
// frame to frame 0.
constexpr int32_t kPingPongKinds = 4;
// The row of the effect frame and tick tables that times a grid's teleports.
constexpr int32_t kTeleportTableRow = 3;
// Played instead of kSoundStart when startGrid scrolls in the other way.
constexpr int32_t kSoundClimb = 10;

// 221..319 degrees: mostly upward.
int32_t launchAngle() { return kLaunchAngle + Game::s_playRandom->nextInt() % kLaunchSpread; }

// Puts the paddle's left edge half its width left of kFieldCentre; with a width of two cells
// (0x20000), s_x becomes 0x40000.
void centrePaddle() {
  Paddle::s_x = kFieldCentre - DMath::abs(Paddle::s_width / 2);
  // The pixel x is derived from s_x here, so the two must be updated together.
  Paddle::s_pixelX = pixelsOf(Paddle::s_x) + Game::s_fieldX;
}

// The first call builds a fresh pool; later calls keep the objects and only deactivate each one.
void resetBackgroundObjects() {
  DPtr<DObjectArrayOf<ItemBgObject>> pool = Game::s_bgObjects;
  if (!pool) {
    Game::s_bgObjects = newBgObjectPool();
    return;
  }
  for (int32_t i = 0; i < pool->length; ++i) DPtr<ItemBgObject>(pool[i])->active = false;
}

// Fills the whole position history with the rest point, so no history entry keeps a position from
// before the ball was put on the paddle.
void putOnPaddle(ItemBall& ball) {
  ball.ghost = false;
  ball.x = ballRestX();
  ball.y = Game::s_ballLimitY;
  ball.angle = launchAngle();
  for (int32_t i = 0; i < ball.xHistory->length; ++i) {
    ball.xHistory[i] = ball.x;
    ball.yHistory[i] = ball.y;
  }
}

// A ball that left the grid below over its top lands on the paddle; every other one ends.
void carryBalls() {
  // The pool is built on the first grid of play; a fresh pool has no active ball, so the loop
  // places none and entry 0 is started below.
  if (!Game::s_balls) Game::s_balls = newBallPool();
  DPtr<DObjectArrayOf<ItemBall>> balls = Game::s_balls;
  bool placed = false;
  for (int32_t i = 0; i < balls->length; ++i) {
    DPtr<ItemBall> ball = balls[i];
    if (!ball->active) continue;
    // A ball stays only if its top is above the grid (y less than its radius) and it sits in an
    // ordinary slot; projectile slots are always cleared.
    if (ball->y - Game::s_ballRadius >= 0 || i >= ordinaryBallCount()) {
      ball->active = false;
      continue;
    }
    putOnPaddle(*ball);
    placed = true;
  }
  // With no ball carried over, entry 0 is started on the paddle, so at least one ball waits there.
  if (!placed) DPtr<ItemBall>(balls[0])->init(ballRestX(), Game::s_ballLimitY, launchAngle());
}

// Kind -1 marks a free effect or capsule; both pools are built on first use.
void resetEffectsAndCapsules() {
  if (!Game::s_effects) Game::s_effects = newEffectPool(kEffectCount);
  for (int32_t i = 0; i < Game::s_effects->length; ++i)
    DPtr<ItemEffect>(Game::s_effects[i])->kind = -1;
  if (!Game::s_bonuses) Game::s_bonuses = newCapsulePool();
  for (int32_t i = 0; i < Game::s_bonuses->length; ++i)
    DPtr<ItemBonus>(Game::s_bonuses[i])->kind = -1;
}

// The three sensor kinds are consecutive cell bytes, so one range test covers them.
bool isSensorByte(int32_t lowByte) { return lowByte >= kCellSensor0 && lowByte <= kCellSensor2; }

// Sensors and teleports of the target grid get their objects in row order; their cell words
// keep the kind and the object's index.
void indexCellObjects() {
  // Two passes: the first counts sensors and teleports so the object arrays get their exact sizes,
  // the second fills them.
  DPtr<DintArray2d> grid = Game::s_grids[Game::s_targetGrid];
  int32_t sensors = 0;
  int32_t teleports = 0;
  for (int32_t r = 0; r < kGridRows; ++r)
    for (int32_t c = 0; c < kGridColumns; ++c) {
      // The kind is the cell word's low byte.
      const int32_t lowByte = grid[r][c] & 0xFF;
      sensors += isSensorByte(lowByte) ? 1 : 0;
      teleports += lowByte == kCellTeleport ? 1 : 0;
    }
  Game::s_sensors = new DObjectArrayOf<ItemSensor>(sensors);
  Game::s_cellEffects = new DObjectArrayOf<ItemEffect>(teleports);
  // The counters restart and now serve as the next object index.
  sensors = teleports = 0;
  const int32_t unit = Game::s_unitPx;
  for (int32_t r = 0; r < kGridRows; ++r)
    for (int32_t c = 0; c < kGridColumns; ++c) {
      int32_t& word = grid[r][c];
      const int32_t lowByte = word & 0xFF;
      if (isSensorByte(lowByte)) {
        // The rewritten word keeps only the kind byte and puts the object index in bits 16 and up;
        // the third sensor found becomes its kind byte | 2 << 16.
        word = lowByte | sensors << 16;
        // The sensor kind is 0..2, counted from kCellSensor0.
        Game::s_sensors[sensors++] = new ItemSensor(lowByte - kCellSensor0);
      } else if (lowByte == kCellTeleport) {
        word = lowByte | teleports << 16;
        DPtr<ItemEffect> portal = new ItemEffect();
        // Recharges like the glue splash row of the effect tables.
        portal->initAtCell(lowByte - kCellSensor0, c, r, Game::s_fieldX + unit * c + unit / 2,
                           Game::s_fieldY + unit * r + unit / 2,
                           Game::s_effectFrameCounts[kTeleportTableRow],
                           Game::s_effectFrameTicks[kTeleportTableRow]);
        // The portal is stored at the index its cell word now holds.
        Game::s_cellEffects[teleports++] = portal;
      }
    }
}

// Moves play to the target grid, records the grid being left, and raises the highest grid reached.
void enterGrid() {
  Game::s_previousGrid = Game::s_gridIndex;
  Game::s_gridIndex = Game::s_targetGrid;
  Game::s_highestGrid = std::max(Game::s_highestGrid, Game::s_targetGrid);
  Game::s_readyHint = true;
  Game::s_gridStarted = true;
  // The timer counts steps: kAutoSpeedMs milliseconds over s_processTick milliseconds per step, so
  // at 20 ms per step each 1000 ms gives 50 steps.
  Game::s_autoSpeedTimer = kAutoSpeedMs / Game::s_processTick;
  // A wait begun before the view last moved must not shorten the next one.
  Game::s_gridExitTime = 0;
}

// The pixel y of the grid's bottom: the field top plus all rows.
int32_t gridAreaHeight() { return Game::s_fieldY + kGridRows * Game::s_unitPx; }

// Every layer targets 0. From above, B and C start at the panel's y; from below, B starts at
// panelY - height and C at -height. A copies B. With panelY 300 from above, B's step is
// scrollStepOf(-300) = -15, so B reaches 0 in 20 steps.
void scrollIn(bool fromAbove) {
  const int32_t p = Game::s_panelY;
  const int32_t h = gridAreaHeight();
  ScrollOffset& a = Game::s_scrollA;
  ScrollOffset& b = Game::s_scrollB;
  ScrollOffset& c = Game::s_scrollC;
  a.target = b.target = c.target = 0;
  if (fromAbove) {
    b.value = c.value = p;
    b.step = c.step = scrollStepOf(-p);
    Game::s_scrollVelocity = -Game::s_scrollSpeed;
  } else {
    b.value = p - h;
    b.step = scrollStepOf(-(p - h));
    c.value = -h;
    c.step = scrollStepOf(h);
    Game::s_scrollVelocity = Game::s_scrollSpeed;
  }
  a.value = b.value;
  a.step = b.step;
}

// Clamps an overshoot onto the target and reports arrival; a step that does not divide the
// distance still ends exactly on the target.
bool stepOffset(ScrollOffset& offset) {
  offset.value += offset.step;
  if ((offset.step > 0 && offset.value > offset.target) ||
      (offset.step < 0 && offset.value < offset.target))
    offset.value = offset.target;
  return offset.value == offset.target;
}

}  // namespace

// Paddle centre minus the ball's radius, shifted by kRestOffset.
int32_t ballRestX() {
  return Paddle::s_x + Paddle::s_width / 2 - Game::s_ballRadius + kRestOffset;
}

// The steps run in order: enterGrid must come after the object setup, and the scroll direction is
// read only after enterGrid has stored the grid being left.
void startGrid() {
  Game::s_soundManager->stop(0, false);
  // Play's effects and tunes are read before the ball moves, not on their first play.
  Game::s_soundManager->loadPlayers(kPlaySoundType, false);
  centrePaddle();
  resetBackgroundObjects();
  carryBalls();
  resetEffectsAndCapsules();
  indexCellObjects();
  // The net guards one grid only.
  endTimedBonus(kTimedNet);
  enterGrid();
  const int32_t previous = Game::s_previousGrid;
  // After a level load s_gridIndex is -1, so the previous grid is -1 and the first grid always
  // scrolls in from above.
  const bool fromAbove = previous == -1 || Game::s_gridIndex < previous;
  scrollIn(fromAbove);
  Game::s_gameState = GS_SCROLL_TO_READY;
  Game::playSound(fromAbove ? kSoundStart : kSoundClimb, 0);
  GameLib::s_stepClock = DSystem::currentTimeMillis(0);
}

// Integer division truncates toward zero, so short distances fall back to one pixel: 300 gives 15,
// 10 gives 1, -10 gives -1, and 0 gives 0.
int32_t scrollStepOf(int32_t distance) {
  const int32_t step = distance / kStepDivisor;
  if (step != 0) return step;
  return distance > 0 ? 1 : distance < 0 ? -1 : 0;
}

// Each layer starts at 0 and heads for the panel's y; the background drifts with positive
// velocity.
void scrollUpAndOut() {
  const int32_t p = Game::s_panelY;
  for (ScrollOffset* offset : {&Game::s_scrollA, &Game::s_scrollB, &Game::s_scrollC})
    *offset = {0, p, scrollStepOf(p)};
  Game::s_scrollVelocity = Game::s_scrollSpeed;
}

// The mirror of scrollIn from below: A and B head for panelY - height, C for -height.
void scrollDownAndOut() {
  const int32_t p = Game::s_panelY;
  const int32_t h = gridAreaHeight();
  Game::s_scrollA = Game::s_scrollB = {0, p - h, scrollStepOf(p - h)};
  Game::s_scrollC = {0, -h, scrollStepOf(-h)};
  Game::s_scrollVelocity = -Game::s_scrollSpeed;
}

// Each layer is stepped into its own variable, so all three move on every call; a chain of && over
// the calls would stop later layers while an earlier one was still moving.
bool stepScroll() {
  const bool a = stepOffset(Game::s_scrollA);
  const bool b = stepOffset(Game::s_scrollB);
  const bool c = stepOffset(Game::s_scrollC);
  // The drift accumulates a 16.16 velocity until it reaches a whole pixel.
  Game::s_scrollDrift += Game::s_scrollVelocity;
  // The whole pixels move the background; the fraction left over is dropped.
  if (const int32_t pixels = fpToInt(Game::s_scrollDrift); pixels != 0) {
    Game::s_backgroundScroll += pixels;
    Game::s_scrollDrift = 0;
  }
  return a && b && c;
}

// Each kind's timer counts steps, and its frame moves once every ticks[k] steps. Back-and-forth
// kinds with three frames run 0, 1, 2, 1, 0, 1, …; a kind with one frame stays on frame 0.
void stepCellAnimation() {
  DPtr<DintArray> ticks = Game::s_animFrameTicks;
  DPtr<DintArray> counts = Game::s_animFrameCounts;
  DPtr<DintArray> timers = Game::s_kindAnimTimers;
  DPtr<DintArray> frames = Game::s_kindAnimFrames;
  DPtr<DintArray> directions = Game::s_kindAnimDirections;
  for (int32_t k = 0; k < ticks->length; ++k) {
    if (++timers[k] != ticks[k]) continue;
    timers[k] = 0;
    if (k < kPingPongKinds) {
      // The direction turns before the move whenever the next frame would leave 0..count-1.
      if (frames[k] + directions[k] == counts[k]) directions[k] = -1;
      if (frames[k] + directions[k] == -1) directions[k] = 1;
      if (counts[k] > 1) frames[k] += directions[k];
    } else if (++frames[k] == counts[k]) {
      frames[k] = 0;
    }
  }
  // One shared frame counter for all kinds, advanced once per period and wrapping at its frame
  // count.
  if (++Game::s_sharedAnimTicks == Game::s_sharedAnimPeriod) {
    if (++Game::s_sharedAnimFrame >= Game::s_sharedAnimFrameCount) Game::s_sharedAnimFrame = 0;
    Game::s_sharedAnimTicks = 0;
  }
}

}  // namespace zelvar
