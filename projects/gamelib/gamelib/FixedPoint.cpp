/*
 * Signed 16.16 fixed-point arithmetic and whole-degree sine, cosine and arctangent. The
 * trigonometry reads the sine and tangent tables that GameScreen holds as statics, so newSinTable
 * and newTanTable must fill those statics before any angle is computed. Sine and cosine fold each
 * angle of 0..359 onto one first-quadrant index by symmetry. Arctangent scans the tangent table
 * for the bracketing degree.
 */
#include "gamelib/FixedPoint.h"

#include <climits>

#include "gamelib/GameScreen.h"

namespace tqm::gamelib {

namespace {

constexpr int32_t kTableLength = 91;

// floor(65536 sin d) but for 21 and 63 (one less) and 30 (0x7FFF).
constexpr int32_t kSin[kTableLength] = {
    0x0, 0x477, 0x8EF, 0xD65, 0x11DB, 0x164F, 0x1AC2, 0x1F32, 0x23A0, 0x280C,
    0x2C74, 0x30D8, 0x3539, 0x3996, 0x3DEE, 0x4241, 0x4690, 0x4AD8, 0x4F1B, 0x5358,
    0x578E, 0x5BBD, 0x5FE6, 0x6406, 0x681F, 0x6C30, 0x7039, 0x7438, 0x782F, 0x7C1C,
    0x7FFF, 0x83D9, 0x87A8, 0x8B6D, 0x8F27, 0x92D5, 0x9679, 0x9A10, 0x9D9B, 0xA11B,
    0xA48D, 0xA7F3, 0xAB4C, 0xAE97, 0xB1D5, 0xB504, 0xB826, 0xBB39, 0xBE3E, 0xC134,
    0xC41B, 0xC6F3, 0xC9BB, 0xCC73, 0xCF1B, 0xD1B3, 0xD43B, 0xD6B3, 0xD919, 0xDB6F,
    0xDDB3, 0xDFE7, 0xE208, 0xE418, 0xE617, 0xE803, 0xE9DE, 0xEBA6, 0xED5B, 0xEEFF,
    0xF08F, 0xF20D, 0xF378, 0xF4D0, 0xF615, 0xF746, 0xF865, 0xF970, 0xFA67, 0xFB4B,
    0xFC1C, 0xFCD9, 0xFD82, 0xFE17, 0xFE98, 0xFF06, 0xFF60, 0xFFA6, 0xFFD8, 0xFFF6,
    0x10000,
};

// floor(65536 tan d) but for 45 (0xFFFF); 90 stands for infinity.
constexpr int32_t kTan[kTableLength] = {
    0x0, 0x477, 0x8F0, 0xD6A, 0x11E6, 0x1665, 0x1AE8, 0x1F6E, 0x23FA, 0x288B,
    0x2D23, 0x31C2, 0x366A, 0x3B1A, 0x3FD3, 0x4498, 0x4968, 0x4E44, 0x532D, 0x5825,
    0x5D2D, 0x6244, 0x676E, 0x6CAA, 0x71FA, 0x775F, 0x7CDC, 0x8270, 0x881E, 0x8DE7,
    0x93CD, 0x99D2, 0x9FF7, 0xA63F, 0xACAC, 0xB340, 0xB9FE, 0xC0E8, 0xC802, 0xCF4E,
    0xD6CF, 0xDE89, 0xE680, 0xEEB9, 0xF737, 0xFFFF, 0x10918, 0x11286, 0x11C51, 0x1267E,
    0x13116, 0x13C22, 0x147AA, 0x153B9, 0x1605A, 0x16D9B, 0x17B89, 0x18A34, 0x199AF, 0x1AA0E,
    0x1BB67, 0x1CDD6, 0x1E177, 0x1F66D, 0x20CE0, 0x224FE, 0x23EFC, 0x25B19, 0x2799F, 0x29AE7,
    0x2BF5A, 0x2E77A, 0x313E3, 0x34556, 0x37CC7, 0x3BB67, 0x402C2, 0x454DB, 0x4B462, 0x52501,
    0x5ABD9, 0x65052, 0x71D88, 0x824F3, 0x983AD, 0xB6E17, 0xE4CF8, 0x1314C5, 0x1CA2E1, 0x394A3A,
    0x7FFFFFFF,
};

// Copies the 91 constants into a new array that the game's statics can own.
DPtr<DintArray> newTable(const int32_t (&values)[kTableLength]) {
  DPtr<DintArray> table = new DintArray(kTableLength);
  for (int32_t d = 0; d < kTableLength; ++d) table->data[d] = values[d];
  return table;
}

// Bounds-tested reads: a missing table or a stray index throws.
int32_t sinEntry(int32_t degrees) { return (*GameScreen::s_sinTable)[degrees]; }
int32_t tanEntry(int32_t degrees) { return (*GameScreen::s_tanTable)[degrees]; }

}  // namespace

int32_t fpMul(int32_t a, int32_t b) {
  // The product is formed in 64 bits, so it does not overflow before the shift; for example
  // 0x18000 (1.5) times 0x20000 (2.0) is 0x300000000, which becomes 0x30000 (3.0).
  return static_cast<int32_t>((static_cast<int64_t>(a) * b) >> 16);
}

int32_t fpDiv(int32_t a, int32_t b) {
  if (b == 0) return a > 0 ? INT_MAX : a < 0 ? INT_MIN : 0;
  // 128 bits: INT_MIN / -1 overflows 64.
  const __int128 quotient = (static_cast<__int128>(a) << 32) / b;
  return static_cast<int32_t>(static_cast<uint64_t>(quotient >> 16));
}

// Example: 0x28000 (2.5) gives 2.
int32_t fpToInt(int32_t a) { return a >> 16; }

// The shift runs on the unsigned value, so negative n shifts too; only -32768..32767 come back
// unchanged through fpToInt.
int32_t fpFromInt(int32_t n) { return static_cast<int32_t>(static_cast<uint32_t>(n) << 16); }

// Angles fold onto indexes 0..90 of the sine table. For example, 150 reads entry 30, and 210 reads
// entry 30 negated.
int32_t fpSinDeg(int32_t degrees) {
  if (degrees < 0) return 0;
  if (degrees < 90) return sinEntry(degrees);
  // 90 itself lands here and reads entry 90.
  if (degrees < 180) return sinEntry(180 - degrees);
  if (degrees < 270) return -sinEntry(degrees - 180);
  if (degrees < 360) return -sinEntry(360 - degrees);
  return 0;
}

// cos d is read as sin(90 - d). For example, 0 reads entry 90, and 120 reads entry 30 negated.
int32_t fpCosDeg(int32_t degrees) {
  if (degrees < 0) return 0;
  if (degrees < 90) return sinEntry(90 - degrees);
  if (degrees < 180) return -sinEntry(degrees - 90);
  if (degrees < 270) return -sinEntry(270 - degrees);
  if (degrees < 360) return sinEntry(degrees - 270);
  return 0;
}

// The tangent table rises at every step, so at most one d brackets the magnitude. For example,
// -0x10000 (-1.0) has magnitude 0x10000, which lies between entries 45 (0xFFFF) and 46, so the
// result is 135. A ratio of 0 gives 0.
int32_t fpAtanDeg(int32_t ratio) {
  // |INT_MIN| stays negative and matches no bracket.
  const int32_t magnitude =
      ratio < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(ratio)) : ratio;
  for (int32_t d = 0; d < 90; ++d)
    if (tanEntry(d) <= magnitude && tanEntry(d + 1) > magnitude) return ratio < 0 ? 180 - d : d;
  // Reached for magnitudes at or above the last entry, and for INT_MIN.
  return -1;
}

DPtr<DintArray> newSinTable() { return newTable(kSin); }
DPtr<DintArray> newTanTable() { return newTable(kTan); }

}  // namespace tqm::gamelib
