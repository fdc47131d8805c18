#pragma once
// Reading an image's pixels in tests.
#include <cstdint>
#include <cstring>
#include <vector>

#include "raster/RasterPixelFormat.h"
#include "razterizer/microedition/lcdui/DImageRaz.h"

// The stored value of pixel (x, y): 16 bits for RGB565, 32 for ARGB8888, 8 for indices.
inline uint32_t pixelAt(tqm::microedition::lcdui::DImageRaz& image, int x, int y) {
  const RasterDescriptor& desc = image.surface().descriptor();
  const int bytes = rasterBytesPerPixel(desc.format);
  uint32_t value = 0;
  std::memcpy(&value, static_cast<const uint8_t*>(desc.pixels) + y * desc.pitch + x * bytes,
              static_cast<size_t>(bytes));
  return value;
}

// Every pixel, row by row.
inline std::vector<uint32_t> pixelsOf(tqm::microedition::lcdui::DImageRaz& image) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < image.getHeight(); ++y)
    for (int x = 0; x < image.getWidth(); ++x) pixels.push_back(pixelAt(image, x, y));
  return pixels;
}

inline tqm::microedition::lcdui::DImageRaz& raz(
    const tqm::lang::DPtr<tqm::microedition::lcdui::DImage>& image) {
  return tqm::microedition::lcdui::razImageOf(image);
}
