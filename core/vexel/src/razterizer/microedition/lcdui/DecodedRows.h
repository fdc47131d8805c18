#pragma once
// Writing decoded rows into an image's pixels.
#include <cstdint>

#include "raster/RasterSurface.h"

namespace tqm::microedition::lcdui {

// Colour conversion of this module: the low bits of each channel are dropped, no dithering.
inline uint16_t toRgb565(uint32_t red, uint32_t green, uint32_t blue) {
  return static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | blue >> 3);
}

inline uint8_t* pixelRow(const RasterSurface& surface, int32_t y) {
  const RasterDescriptor& desc = surface.descriptor();
  return static_cast<uint8_t*>(desc.pixels) + static_cast<ptrdiff_t>(y) * desc.pitch;
}

// Words 0x..RRGGBB (bytes blue, green, red, any) to an RGB565 row.
inline void storeXrgbRow(const uint8_t* xrgb, int32_t width, uint8_t* row) {
  // Word-aligned rows of separate buffers: plain word loops that the compiler vectorises.
  const auto* __restrict in = reinterpret_cast<const uint32_t*>(xrgb);
  auto* __restrict out = reinterpret_cast<uint16_t*>(row);
  for (int32_t x = 0; x < width; ++x) {
    const uint32_t word = in[x];
    out[x] = static_cast<uint16_t>((word >> 8 & 0xF800) | (word >> 5 & 0x07E0) | (word >> 3 & 0x001F));
  }
}

// RGB byte triples to an RGB565 row.
inline void storeRgbRow(const uint8_t* rgb, int32_t width, uint8_t* row) {
  auto* out = reinterpret_cast<uint16_t*>(row);
  for (int32_t x = 0; x < width; ++x, rgb += 3) out[x] = toRgb565(rgb[0], rgb[1], rgb[2]);
}

}  // namespace tqm::microedition::lcdui
