#pragma once
// The RGB565 blend: every channel widened to 8 bits with zero low bits, then
// d8 x (255 - a) + s8 x a, of which the top bits are kept. The sum is divided by 256, not 255,
// so that full coverage darkens slightly; the loops write the source itself at full coverage.
// The whole sum fits in 16 bits, and is computed in 16 bits so that the compiler blends eight
// pixels per vector.
#include <cstdint>

// The blend as the share of the destination kept plus the source's share of each channel: a
// blend keeps 255 - coverage and adds channel x coverage. Keeping 256 and adding nothing gives
// the destination back; keeping 0 and adding each RGB565 channel shifted to the top gives that
// RGB565 colour.
inline uint16_t blendShares(uint16_t dest, uint16_t keep, uint16_t red, uint16_t green,
                            uint16_t blue) {
  const auto mix = [keep](uint16_t dest8, uint16_t share) {
    return static_cast<uint16_t>(static_cast<uint16_t>(dest8 * keep) + share);
  };
  const uint16_t r = mix((dest >> 8) & 0xF8, red) >> 11;
  const uint16_t g = mix((dest >> 3) & 0xFC, green) >> 10;
  const uint16_t b = mix((dest << 3) & 0xF8, blue) >> 11;
  return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

inline uint16_t blendRgb565(uint16_t dest, uint16_t red8, uint16_t green8, uint16_t blue8,
                            uint16_t coverage) {
  const auto share = [coverage](uint16_t source8) {
    return static_cast<uint16_t>(source8 * coverage);
  };
  return blendShares(dest, static_cast<uint16_t>(255 - coverage), share(red8), share(green8),
                     share(blue8));
}

inline uint16_t blendRgb565Over(uint16_t dest, uint16_t source565, uint16_t coverage) {
  return blendRgb565(dest, (source565 >> 8) & 0xF8, (source565 >> 3) & 0xFC,
                     (source565 << 3) & 0xF8, coverage);
}

inline uint16_t blendArgbOver(uint16_t dest, uint32_t argb, uint16_t coverage) {
  return blendRgb565(dest, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, coverage);
}
