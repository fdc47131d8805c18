#pragma once
// A colour table of 0xAARRGGBB entries with a cached RGB565 copy, rebuilt when a colour changes,
// so that palette blits cost one table look-up per pixel.
#include <cstdint>
#include <memory>

class RasterPalette {
 public:
  // count entries, all 0; a failed allocation leaves an empty palette.
  explicit RasterPalette(int count = 0);
  RasterPalette(const RasterPalette&) = delete;
  RasterPalette& operator=(const RasterPalette&) = delete;

  int count() const { return m_count; }
  int convertedFormat() const { return m_convertedFormat; }

  // Deep copy; on a failed allocation this palette ends up empty.
  void assign(const RasterPalette& other);
  void buildConverted(int format);
  // Format 2: the colours; format 1: the RGB565 block; other formats: null.
  const void* getColors(int format);
  uint32_t getColor(int index) const;
  uint32_t getPixel(int index, int format) const;
  void setColor(int index, uint32_t color);
  void free();

 private:
  bool contains(int index) const { return index >= 0 && index < m_count && m_colors; }

  int m_count = 0;
  std::unique_ptr<uint32_t[]> m_colors;
  std::unique_ptr<uint16_t[]> m_converted;
  int m_convertedFormat = 0;  // 0: stale or absent; 1: RGB565
};
