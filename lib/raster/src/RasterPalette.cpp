/*
 * Stores a palette of ARGB8888 colours and, on demand, a cached RGB565 copy of them.
 * m_convertedFormat names the format the cache is valid for, and 0 means there is no valid cache.
 * getColors builds the cache lazily, setColor marks it stale, and assign copies both the colours
 * and a valid cache. Reads at an index outside the palette return 0.
 */
#include "raster/RasterPalette.h"

#include <algorithm>
#include <new>

#include "raster/RasterPixelFormat.h"

namespace {

template <typename T>
std::unique_ptr<T[]> newBlock(int count) {
  // The trailing () zero-fills the block; on allocation failure the pointer is null.
  return std::unique_ptr<T[]>(new (std::nothrow) T[static_cast<size_t>(count)]());
}

}  // namespace

RasterPalette::RasterPalette(int count) {
  // A non-positive count leaves an empty palette with no storage and count 0.
  if (count <= 0) return;
  m_colors = newBlock<uint32_t>(count);
  if (m_colors) m_count = count;
}

void RasterPalette::free() {
  m_colors.reset();
  m_converted.reset();
  m_count = 0;
  m_convertedFormat = 0;
}

void RasterPalette::assign(const RasterPalette& other) {
  if (&other == this) return;
  // Storage is replaced only when the sizes differ or there is none. If allocation fails, free()
  // has already left this palette empty with count 0.
  if (m_count != other.m_count || !m_colors) {
    free();
    if (other.m_count > 0) {
      m_colors = newBlock<uint32_t>(other.m_count);
      if (!m_colors) return;
    }
    m_count = other.m_count;
  }
  // A cache built for another format cannot be reused, so it is dropped.
  if (m_convertedFormat != other.m_convertedFormat) m_converted.reset();
  std::copy_n(other.m_colors.get(), m_count, m_colors.get());
  m_convertedFormat = other.m_convertedFormat;
  // Only an RGB565 cache is copied. If either side lacks one, the tag is cleared so that a later
  // getColors rebuilds it.
  if (m_convertedFormat != RasterFormat::Rgb565) return;
  if (!m_converted) m_converted = newBlock<uint16_t>(m_count);
  if (!m_converted || !other.m_converted) {
    m_convertedFormat = 0;
    return;
  }
  std::copy_n(other.m_converted.get(), m_count, m_converted.get());
}

void RasterPalette::buildConverted(int format) {
  if (format == RasterFormat::Argb8888) return;
  // A cache for a different format is discarded before an RGB565 one is built.
  if (m_convertedFormat != 0 && m_convertedFormat != format) {
    m_converted.reset();
    m_convertedFormat = 0;
  }
  if (format != RasterFormat::Rgb565 || !m_colors) return;
  if (!m_converted) m_converted = newBlock<uint16_t>(m_count);
  if (!m_converted) return;
  for (int i = m_count - 1; i >= 0; --i) {
    m_converted[i] = static_cast<uint16_t>(rasterColorToPixel(RasterFormat::Rgb565, m_colors[i]));
  }
  m_convertedFormat = RasterFormat::Rgb565;
}

const void* RasterPalette::getColors(int format) {
  if (format == RasterFormat::Argb8888) return m_colors.get();
  if (m_convertedFormat != format) buildConverted(format);
  // Any format other than ARGB8888 and RGB565 yields null.
  return format == RasterFormat::Rgb565 && m_convertedFormat == format ? m_converted.get() : nullptr;
}

uint32_t RasterPalette::getColor(int index) const { return contains(index) ? m_colors[index] : 0; }

uint32_t RasterPalette::getPixel(int index, int format) const {
  if (!contains(index)) return 0;
  switch (format) {
    case RasterFormat::Rgb565:
      if (m_convertedFormat == RasterFormat::Rgb565 && m_converted) return m_converted[index];
      return rasterColorToPixel(RasterFormat::Rgb565, m_colors[index]);
    case RasterFormat::Argb8888:
      return m_colors[index];
    default:
      return 0;
  }
}

void RasterPalette::setColor(int index, uint32_t color) {
  if (!contains(index)) return;
  m_colors[index] = color;
  // Clearing the tag makes the next getColors rebuild the whole RGB565 table. Meanwhile getPixel
  // converts the colour on the fly.
  m_convertedFormat = 0;
}
