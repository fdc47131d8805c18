/*
 * Enlarges a 16-bit frame by two in each direction. doublePixels clips to the area that both
 * surfaces can hold and picks a pixel conversion from the destination's format. doubleRows then
 * writes each source row to two destination rows. Each converted pixel is widened to a 32-bit word
 * holding it twice, so one word store fills two neighbouring destination pixels.
 */
#include "win/PixelDoubling.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "raster/RasterPixelFormat.h"
#include "raster/RasterSurface.h"

namespace tqm::host {

namespace {

uint16_t keep(uint16_t pixel) { return pixel; }

// Red and the top five green bits move down one place; blue stays.
uint16_t toRgb555(uint16_t pixel) {
  // For example, pure red 0xF800 becomes 0x7C00 and white 0xFFFF becomes 0x7FFF. The lowest green
  // bit is lost.
  return static_cast<uint16_t>(((pixel >> 1) & 0x7FE0) | (pixel & 0x001F));
}

// Multiplying by 0x10001 puts the pixel in both halves: 0x1234 gives 0x12341234.
uint32_t twice(uint16_t pixel) { return pixel * 0x10001u; }

void store(uint8_t* row, int32_t column, uint32_t word) {
  // column counts destination words, each two pixels wide, hence 4 bytes. memcpy allows a row
  // start at any alignment.
  std::memcpy(row + column * 4, &word, sizeof word);
}

// Two source pixels are read as one word and give two doubled words to each destination row;
// an odd last column is copied on its own.
template <uint16_t (*Convert)(uint16_t)>
void doubleRows(const RasterDescriptor& src, const RasterDescriptor& dst, int32_t columns,
                int32_t rows) {
  const auto* source = static_cast<const uint8_t*>(src.pixels);
  auto* destination = static_cast<uint8_t*>(dst.pixels);
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* in = source + static_cast<ptrdiff_t>(y) * src.pitch;
    uint8_t* upper = destination + static_cast<ptrdiff_t>(2 * y) * dst.pitch;
    uint8_t* lower = upper + dst.pitch;
    int32_t x = 0;
    for (; x + 1 < columns; x += 2) {
      uint32_t pair;
      // On this little-endian platform, the low half of pair is the pixel at column x and the high
      // half the one at x + 1.
      std::memcpy(&pair, in + x * 2, sizeof pair);
      uint32_t left = twice(Convert(static_cast<uint16_t>(pair)));
      uint32_t right = twice(Convert(static_cast<uint16_t>(pair >> 16)));
      store(upper, x, left);
      store(upper, x + 1, right);
      store(lower, x, left);
      store(lower, x + 1, right);
    }
    if (x < columns) {
      uint16_t pixel;
      std::memcpy(&pixel, in + x * 2, sizeof pixel);
      store(upper, x, twice(Convert(pixel)));
      store(lower, x, twice(Convert(pixel)));
    }
  }
}

}  // namespace

void doublePixels(const RasterSurface& source, RasterSurface& destination) {
  const RasterDescriptor& src = source.descriptor();
  const RasterDescriptor& dst = destination.descriptor();
  if (!src.pixels || !dst.pixels) return;
  // The destination's half size bounds the copy. For example, a 240x320 source into a 400x600
  // destination copies 200 columns and 300 rows, and the destination outside the doubled area is
  // left as it was.
  const int32_t columns = std::min(src.width, dst.width / 2);
  const int32_t rows = std::min(src.height, dst.height / 2);
  if (columns <= 0 || rows <= 0) return;
  // Every destination format other than Rgb555 receives the RGB565 bits unchanged.
  if (dst.format == RasterFormat::Rgb555)
    doubleRows<toRgb555>(src, dst, columns, rows);
  else
    doubleRows<keep>(src, dst, columns, rows);
}

}  // namespace tqm::host
