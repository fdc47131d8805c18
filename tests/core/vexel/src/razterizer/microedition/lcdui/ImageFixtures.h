#pragma once
// The decoder fixtures of images/ (made by images/make_images.py) and their expected pixels.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/lang/DPrimitiveArray.h"
#include "support/ByteArrays.h"

inline std::string fixtureBytes(const std::string& name) {
  std::ifstream in(std::string(GRAPHICS_IMAGES) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline tqm::lang::DPtr<tqm::lang::DbyteArray> fixtureArray(const std::string& name) {
  return bytesOf(fixtureBytes(name));
}

// Words of `bytesPerPixel` bytes, little-endian, as the .rgb565 and .argb files hold them.
inline std::vector<uint32_t> expectedPixels(const std::string& name, int bytesPerPixel) {
  std::string bytes = fixtureBytes(name);
  std::vector<uint32_t> pixels(bytes.size() / bytesPerPixel);
  for (size_t i = 0; i < pixels.size(); ++i)
    std::memcpy(&pixels[i], bytes.data() + i * bytesPerPixel, bytesPerPixel);
  return pixels;
}
