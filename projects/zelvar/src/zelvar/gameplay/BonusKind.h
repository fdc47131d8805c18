#pragma once
// The capsule kinds; a cell carries kind + 1 in bits 8-15 of its word.
#include <cstdint>

namespace zelvar {

enum BonusKind : int32_t {
  kBonusGhost = 0,
  kBonusFire = 1,
  kBonusIce = 2,
  kBonusGlue = 3,
  kBonusSpeedDown = 4,
  kBonusSpeedUp = 5,
  kBonusShrink = 6,
  kBonusEnlarge = 7,
  kBonusThreeBalls = 8,
  kBonusNet = 9,
  kBonusAuto = 10,
  kBonusClock = 11,
  kBonusRadio = 12,
  kBonusMine = 13,
  kBonusGun = 14,
  kBonusTeleport = 15,
};

}  // namespace zelvar
