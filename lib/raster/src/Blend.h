#pragma once
// The RGB565 blend: every channel widened to 8 bits with zero low bits, then
// d8 x (255 - a) + s8 x a, of which the top bits are kept. The sum is divided by 256, not 255,
// so that full coverage darkens slightly; the loops write the source itself at full coverage.
// The whole sum fits in 16 bits, and is computed in 16 bits so that the compiler blends eight
// pixels per vector.
#include <cstdint>

inline uint16_t mixChannel(uint16_t dest8, uint16_t source8, uint16_t keep, uint16_t coverage) {
  return static_cast<uint16_t>(static_cast<uint16_t>(dest8 * keep) +
                               static_cast<uint16_t>(source8 * coverage));
}

inline uint16_t blendRgb565(uint16_t dest, uint16_t red8, uint16_t green8, uint16_t blue8,
                            uint16_t coverage) {
  const auto keep = static_cast<uint16_t>(255 - coverage);
  const uint16_t red = mixChannel((dest >> 8) & 0xF8, red8, keep, coverage) >> 11;
  const uint16_t green = mixChannel((dest >> 3) & 0xFC, green8, keep, coverage) >> 10;
  const uint16_t blue = mixChannel((dest << 3) & 0xF8, blue8, keep, coverage) >> 11;
  return static_cast<uint16_t>(red << 11 | green << 5 | blue);
}

inline uint16_t blendRgb565Over(uint16_t dest, uint16_t source565, uint16_t coverage) {
  return blendRgb565(dest, (source565 >> 8) & 0xF8, (source565 >> 3) & 0xFC,
                     (source565 << 3) & 0xF8, coverage);
}

inline uint16_t blendArgbOver(uint16_t dest, uint32_t argb, uint16_t coverage) {
  return blendRgb565(dest, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, coverage);
}
