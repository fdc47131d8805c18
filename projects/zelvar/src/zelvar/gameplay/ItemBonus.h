#pragma once
// A falling bonus capsule of the pool Game::s_bonuses; kind -1 marks a free entry.
#include <cstdint>

#include "common/lang/DObject.h"
#include "zelvar/application/Game.h"

namespace zelvar {

inline constexpr int32_t kCapsuleCount = 20;

class ItemBonus : public tqm::lang::DObject {
 public:
  DOBJECT_CLASS_NAME(ItemBonus)

  // Flies off at half of `speed` along `angle`.
  void init(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t kind);
  // One tick; true when the capsule has fallen out of play.
  virtual bool fall();

  int32_t x = 0;
  int32_t y = 0;
  int32_t vx = 0;
  int32_t vy = 0;
  int32_t kind = -1;
  // The body's animation frame, advanced by the painter.
  int32_t frame = 0;
};

// Whether the paddle catches the capsule where it is now.
bool isCaught(const ItemBonus& capsule);
DPtr<DObjectArrayOf<ItemBonus>> newCapsulePool();

}  // namespace zelvar
