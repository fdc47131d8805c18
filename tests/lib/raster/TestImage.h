#pragma once
// Pixel memory for raster tests: rows padded past the image and guard bytes around the whole
// block, so that a test sees every byte a drawing operation touches.
#include <cstdint>
#include <cstring>
#include <vector>

#include "raster/RasterDescriptor.h"
#include "raster/RasterPixelFormat.h"
#include "raster/RasterSurface.h"

class TestImage {
 public:
  static constexpr uint8_t kFill = 0xA5;

  TestImage(int format, int width, int height, int rowPadding = 0, int guard = 0)
      : m_guard(guard) {
    const int bytes = rasterBytesPerPixel(format);
    m_desc.format = format;
    m_desc.width = width;
    m_desc.height = height;
    m_desc.pitch = width * bytes + rowPadding;
    m_desc.extra = 1;
    m_memory.assign(static_cast<size_t>(m_desc.pitch * height + 2 * guard), kFill);
    m_desc.pixels = m_memory.data() + guard;
  }

  // A copy owns its own memory.
  TestImage(const TestImage& other)
      : m_desc(other.m_desc), m_memory(other.m_memory), m_guard(other.m_guard) {
    m_desc.pixels = m_memory.data() + m_guard;
  }
  TestImage& operator=(const TestImage&) = delete;

  const RasterDescriptor& desc() const { return m_desc; }
  RasterDescriptor& desc() { return m_desc; }
  RasterSurface wrap() const { return RasterSurface(m_desc); }
  const std::vector<uint8_t>& memory() const { return m_memory; }
  std::vector<uint8_t>& memory() { return m_memory; }
  int bytesPerPixel() const { return rasterBytesPerPixel(m_desc.format); }

  // Byte offset of a pixel inside memory().
  size_t offsetOf(int x, int y) const {
    return static_cast<size_t>(m_guard + y * m_desc.pitch + x * bytesPerPixel());
  }

  uint32_t get(int x, int y) const {
    uint32_t value = 0;
    std::memcpy(&value, m_memory.data() + offsetOf(x, y), static_cast<size_t>(bytesPerPixel()));
    return value;
  }

  void set(int x, int y, uint32_t value) {
    std::memcpy(m_memory.data() + offsetOf(x, y), &value, static_cast<size_t>(bytesPerPixel()));
  }

  void fill(uint32_t value) {
    for (int y = 0; y < m_desc.height; ++y) {
      for (int x = 0; x < m_desc.width; ++x) set(x, y, value);
    }
  }

  // Every pixel a distinct value that fits the pixel size (offset by base).
  void fillUnique(uint32_t base) {
    for (int y = 0; y < m_desc.height; ++y) {
      for (int x = 0; x < m_desc.width; ++x) {
        set(x, y, base + static_cast<uint32_t>(y * m_desc.width + x));
      }
    }
  }

 private:
  RasterDescriptor m_desc;
  std::vector<uint8_t> m_memory;
  int m_guard;
};
