#pragma once
// Small integer helpers shared by the rules of play. All of play is 16.16 fixed point in cell
// units; random draws are |r mod n| with the remainder keeping the sign of r.
#include <cstdint>

#include "common/lang/DMath.h"
#include "common/util/DRandom.h"
#include "gamelib/FixedPoint.h"
#include "zelvar/application/Game.h"

namespace zelvar {

// The playfield's width: ten cells.
inline constexpr int32_t kFieldWidth = 10 << 16;
// Sound of a level (or grid) starting.
inline constexpr int32_t kSoundStart = 9;
// Steps of play between automatic speed-ups, in milliseconds.
inline constexpr int32_t kAutoSpeedMs = 30000;

// |next mod n|: the remainder is below n in size, so the absolute value cannot overflow.
inline int32_t randomBelow(DRandom& random, int32_t n) {
  return tqm::lang::DMath::abs(random.nextInt() % n);
}

// A length in cell units as whole pixels of the current cell size.
inline int32_t pixelsOf(int32_t units) {
  return tqm::gamelib::fpToInt(tqm::gamelib::fpMul(units, tqm::gamelib::fpFromInt(Game::s_unitPx)));
}

// An angle brought back into 0..359 from one turn either side.
inline int32_t wrapDegrees(int32_t angle) {
  if (angle < 0) return angle + 360;
  if (angle >= 360) return angle - 360;
  return angle;
}

}  // namespace zelvar
