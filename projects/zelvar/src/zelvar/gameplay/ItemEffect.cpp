/*
 * Runs frame-timed animations. init and initAtCell set up an effect with its cycle flag already
 * set, which marks a grid teleport as ready. reset clears the flag to start a run. nextFrame
 * advances one tick at a time and reports the end of the run. For the two teleport flashes,
 * getTrailFrames turns the current frame into three strip frames spaced across the strip.
 */
#include "zelvar/gameplay/ItemEffect.h"

namespace zelvar {

namespace {

constexpr int32_t kTrailLength = 3;
// The flash out's row of the effect tables.
constexpr int32_t kTeleportOutTableIndex = 5;

}  // namespace

void ItemEffect::init(int32_t kind0, int32_t x0, int32_t y0, int32_t frameCount0,
                      int32_t ticksPerFrame0) {
  initAtCell(kind0, 0, 0, x0, y0, frameCount0, ticksPerFrame0);
}

void ItemEffect::initAtCell(int32_t kind0, int32_t column0, int32_t row0, int32_t x0, int32_t y0,
                            int32_t frameCount0, int32_t ticksPerFrame0) {
  kind = kind0;
  x = x0;
  y = y0;
  column = column0;
  row = row0;
  frameCount = frameCount0;
  ticksPerFrame = ticksPerFrame0;
  frame = 0;
  tick = 0;
  // A new effect counts as finished until reset starts it.
  cycleDone = true;
}

void ItemEffect::reset() {
  frame = 0;
  tick = 0;
  cycleDone = false;
}

bool ItemEffect::nextFrame() {
  // With ticksPerFrame 2 and frameCount 3, the sixth call returns true and leaves frame at 3.
  if (++tick < ticksPerFrame) return false;
  tick = 0;
  if (++frame < frameCount) return false;
  cycleDone = true;
  return true;
}

DPtr<DintArray> ItemEffect::getTrailFrames() {
  if (kind != kEffectTeleportIn && kind != kEffectTeleportOut) return nullptr;
  DPtr<DObjectArrayOf<GameImage>> strip = Game::s_teleportFxFrames;
  const int32_t n = strip ? strip->length : 0;
  // The three trail frames lag by 0, half and the even-rounded length of the strip: with n = 10
  // they are 0, 5 and 10, so a flash in at frame 7 draws 7 and 2.
  const int32_t offsets[kTrailLength] = {0, n / 2, n & ~1};
  // The flash out runs the strip backwards from its last frame.
  const int32_t last = Game::s_effectFrameCounts[kTeleportOutTableIndex] - 1;
  DPtr<DintArray> frames = new DintArray(kTrailLength);
  for (int32_t i = 0; i < kTrailLength; ++i) {
    const int32_t f = kind == kEffectTeleportIn ? frame - offsets[i] : last - offsets[i] - frame;
    // Frames outside the strip become -1, such as 7 - 10 = -3 above.
    frames[i] = f < 0 || f >= n ? -1 : f;
  }
  return frames;
}

DPtr<DObjectArrayOf<ItemEffect>> newEffectPool(int32_t count) {
  DPtr<DObjectArrayOf<ItemEffect>> pool = new DObjectArrayOf<ItemEffect>(count);
  for (int32_t i = 0; i < pool->length; ++i) pool[i] = new ItemEffect();
  return pool;
}

}  // namespace zelvar
