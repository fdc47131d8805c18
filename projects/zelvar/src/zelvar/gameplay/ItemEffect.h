#pragma once
// A short animation at a pixel (and, where it belongs to one, a cell): explosions, breaks,
// the glue splash and teleport flashes. The teleports of a grid are effects too; their cycle
// flag says the teleport is ready.
#include <cstdint>

#include "common/lang/DObject.h"
#include "zelvar/application/Game.h"

namespace zelvar {

inline constexpr int32_t kEffectCount = 48;

enum EffectKind : int32_t {
  kEffectBlast = 0,
  kEffectBreak = 1,
  kEffectFrozenBreak = 2,
  kEffectGrowth = 3,
  kEffectGlue = 4,
  kEffectTeleportIn = 5,
  kEffectTeleportOut = 6,
};

class ItemEffect : public tqm::lang::DObject {
 public:
  DOBJECT_CLASS_NAME(ItemEffect)

  void init(int32_t kind, int32_t x, int32_t y, int32_t frameCount, int32_t ticksPerFrame);
  void initAtCell(int32_t kind, int32_t column, int32_t row, int32_t x, int32_t y,
                  int32_t frameCount, int32_t ticksPerFrame);
  // Back to the first frame with the cycle flag clear.
  virtual void reset();
  // One tick; true once the last frame has run out.
  virtual bool nextFrame();
  // For the teleport flashes, the three strip frames drawn (-1: none); null for other kinds.
  virtual DPtr<DintArray> getTrailFrames();

  int32_t kind = -1;
  int32_t x = 0;
  int32_t y = 0;
  int32_t column = 0;
  int32_t row = 0;
  int32_t frameCount = 0;
  int32_t frame = 0;
  int32_t ticksPerFrame = 0;
  int32_t tick = 0;
  bool cycleDone = false;
};

DPtr<DObjectArrayOf<ItemEffect>> newEffectPool(int32_t count);

}  // namespace zelvar
