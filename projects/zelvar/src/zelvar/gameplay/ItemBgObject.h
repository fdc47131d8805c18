#pragma once
// A creature swimming across the background behind the playfield. Even kinds swim from the
// right edge to the left, odd kinds (the mirrored frame sets) from the left to the right.
#include <cstdint>

#include "common/lang/DObject.h"
#include "zelvar/application/Game.h"

namespace zelvar {

inline constexpr int32_t kBgObjectCount = 7;

class ItemBgObject : public tqm::lang::DObject {
 public:
  DOBJECT_CLASS_NAME(ItemBgObject)

  virtual void spawn(int32_t kind);
  // One step: the next frame, the swim, and now and then a new speed.
  virtual void update();

  int32_t kind = -1;
  // Screen x in cells (16.16): pixel x / Game::s_unitPx.
  int32_t x = 0;
  // Screen y, pixels.
  int32_t y = 0;
  int32_t frame = 0;
  // Cells per step, 16.16.
  int32_t speed = 0;
  int32_t speedCountdown = 0;
  bool active = false;
};

DPtr<DObjectArrayOf<ItemBgObject>> newBgObjectPool();
// Spawns a creature now and then and moves the live ones; still under the clock bonus.
void updateBgObjects();
void paintBgObjects(DPtr<DGraphics> g);

}  // namespace zelvar
