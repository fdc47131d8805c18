#include "zelvar/gameplay/ItemBgObject.h"

#include "gamelib/FixedPoint.h"
#include "zelvar/gameplay/PlayMath.h"

namespace zelvar {

namespace {

using tqm::gamelib::fpDiv;
using tqm::gamelib::fpFromInt;

constexpr int32_t kSpeedUnit = 1792;
constexpr int32_t kSpawnSteps = 10;
constexpr int32_t kSpawnStepMs = 350;

DPtr<FrameSet> framesOf(int32_t kind) { return Game::s_bgObjectFrames[kind]; }
int32_t firstWidth(int32_t kind) { return DPtr<GameImage>(framesOf(kind)[0])->width; }
// Pixels to cells in 16.16: 48 pixels with a 16-pixel unit gives 0x30000.
int32_t cellsOf(int32_t pixels) { return fpDiv(fpFromInt(pixels), fpFromInt(Game::s_unitPx)); }
bool swimsRight(int32_t kind) { return (kind & 1) != 0; }

// 5376..7168 (about 0.08 to 0.11 cells per step) for most draws.
int32_t drawSpeed() {
  const int32_t r = Game::s_playRandom->nextInt();
  // The remainder keeps the sign of r. For r = 1000 the speed is 1000 + 5376 = 6376; a small
  // negative r gives a little under 5376, and r at or below -1792 gets one unit back.
  return r % kSpeedUnit + 3 * kSpeedUnit + (r / kSpeedUnit < 0 ? kSpeedUnit : 0);
}

int32_t speedPeriod() { return 2 * Game::s_processTick; }

}  // namespace

void ItemBgObject::spawn(int32_t kind0) {
  kind = kind0;
  active = true;
  frame = 0;
  // Right-swimmers start one frame width left of the wall; left-swimmers start at the field's
  // right edge.
  x = swimsRight(kind) ? cellsOf(Game::s_wallLeftX - firstWidth(kind)) : cellsOf(Game::s_fieldRight);
  y = randomBelow(*Game::s_playRandom, Game::s_panelY);
  speed = drawSpeed();
  speedCountdown = speedPeriod();
}

void ItemBgObject::update() {
  if (++frame >= framesOf(kind)->length) frame = 0;
  if (swimsRight(kind)) {
    if (x < cellsOf(Game::s_fieldRight))
      x += speed;
    else
      active = false;
  } else if (pixelsOf(x) > Game::s_wallLeftX - firstWidth(kind)) {
    x -= speed;
  } else {
    active = false;
  }
  if (--speedCountdown < 1) {
    speedCountdown = speedPeriod();
    speed = drawSpeed();
  }
}

DPtr<DObjectArrayOf<ItemBgObject>> newBgObjectPool() {
  DPtr<DObjectArrayOf<ItemBgObject>> pool = new DObjectArrayOf<ItemBgObject>(kBgObjectCount);
  for (int32_t i = 0; i < pool->length; ++i) pool[i] = new ItemBgObject();
  return pool;
}

void updateBgObjects() {
  if (Game::s_bgObjectsOff || Game::s_clockBonusOn) return;
  DPtr<DObjectArrayOf<ItemBgObject>> pool = Game::s_bgObjects;
  // The post-decrement fires the spawn when the timer held 1 before this step.
  if (Game::s_bgObjectTimer-- == 1 && pool && pool->length > 0) {
    for (int32_t i = 0; i < pool->length; ++i) {
      DPtr<ItemBgObject> object = pool[i];
      if (!object || object->active) continue;
      // The kind is drawn only when there is a free object to give it to.
      object->spawn(randomBelow(*Game::s_playRandom, Game::s_bgObjectFrames->length));
      break;
    }
  }
  // The new wait is 0..9 times 350 ms, in steps. A draw of 0 makes the next step redraw the wait
  // without spawning.
  if (Game::s_bgObjectTimer < 1)
    Game::s_bgObjectTimer =
        randomBelow(*Game::s_playRandom, kSpawnSteps) * kSpawnStepMs / Game::s_processTick;
  if (!pool) return;
  for (int32_t i = 0; i < pool->length; ++i) {
    DPtr<ItemBgObject> object = pool[i];
    // The walk stops at the first empty entry.
    if (!object) break;
    if (object->active) object->update();
  }
}

void paintBgObjects(DPtr<DGraphics> g) {
  DPtr<DObjectArrayOf<ItemBgObject>> pool = Game::s_bgObjects;
  if (Game::s_bgObjectsOff || !pool) return;
  for (int32_t i = 0; i < pool->length; ++i) {
    DPtr<ItemBgObject> object = pool[i];
    if (!object || !object->active || object->kind < 0) continue;
    DPtr<GameImage> image = framesOf(object->kind)[object->frame];
    image->draw(g, pixelsOf(object->x), object->y, false, 255);
  }
}

}  // namespace zelvar
