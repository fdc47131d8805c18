#pragma once
// The RGB565 blend: every channel widened to 8 bits with zero low bits, then
// d8 x (255 - a) + s8 x a, of which the top bits are kept. The sum is divided by 256, not 255,
// so that full coverage darkens slightly; the loops write the source itself at full coverage.
// Every product fits in 16 bits, which lets the compiler blend eight pixels at a time.
#include <cstdint>

inline uint16_t blendRgb565(uint32_t dest, uint32_t red8, uint32_t green8, uint32_t blue8,
                            uint32_t coverage) {
  const uint32_t keep = 255 - coverage;
  const uint32_t red = (((dest >> 8) & 0xF8) * keep + red8 * coverage) >> 11;
  const uint32_t green = (((dest >> 3) & 0xFC) * keep + green8 * coverage) >> 10;
  const uint32_t blue = (((dest << 3) & 0xF8) * keep + blue8 * coverage) >> 11;
  return static_cast<uint16_t>(red << 11 | green << 5 | blue);
}

inline uint16_t blendRgb565Over(uint32_t dest, uint32_t source565, uint32_t coverage) {
  return blendRgb565(dest, (source565 >> 8) & 0xF8, (source565 >> 3) & 0xFC,
                     (source565 << 3) & 0xF8, coverage);
}

inline uint16_t blendArgbOver(uint32_t dest, uint32_t argb, uint32_t coverage) {
  return blendRgb565(dest, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, coverage);
}
