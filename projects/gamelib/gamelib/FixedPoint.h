#pragma once
// Signed 16.16 fixed point (1.0 is 0x10000) and whole-degree trigonometry: the only arithmetic
// of play positions, speeds and angles. The trigonometry reads GameScreen::s_sinTable and
// s_tanTable, so it needs the game's statics.
#include <cstdint>

#include "common/lang/DPrimitiveArray.h"

namespace tqm::gamelib {

// (a * b) >> 16 in 64 bits, low 32 bits kept.
int32_t fpMul(int32_t a, int32_t b);
// (a << 32) / b >> 16, truncated toward zero, low 32 bits kept. A zero divisor gives INT_MAX or
// INT_MIN by the sign of a (0 for a = 0).
int32_t fpDiv(int32_t a, int32_t b);
// The floor: -0.5 gives -1.
int32_t fpToInt(int32_t a);
int32_t fpFromInt(int32_t n);
// 0..359 degrees; 0 outside.
int32_t fpSinDeg(int32_t degrees);
int32_t fpCosDeg(int32_t degrees);
// The degree d with tan d <= |ratio| < tan(d + 1): 0..89 for ratio >= 0, 180 - d (91..180) for
// a negative ratio, -1 when none (|ratio| >= 0x7FFFFFFF).
int32_t fpAtanDeg(int32_t ratio);

// New copies of the 91-entry tables that the game's statics hold.
lang::DPtr<lang::DintArray> newSinTable();
lang::DPtr<lang::DintArray> newTanTable();

}  // namespace tqm::gamelib
