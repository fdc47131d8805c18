#pragma once
// Pixel format ids and their table. Pixels are stored in the machine's order, which must be
// little-endian: 16- and 32-bit pixels are read and written as native words.
#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "raster pixels are little-endian");

namespace RasterFormat {
inline constexpr int None = 0;
inline constexpr int Rgb565 = 1;
inline constexpr int Argb8888 = 2;
inline constexpr int Alpha8 = 3;
inline constexpr int Bgr24 = 4;          // bytes blue, green, red
inline constexpr int Index8 = 5;         // index into the surface's palette
inline constexpr int Yuv420 = 6;         // planar; the pixels field addresses a RasterYuvPlanes
inline constexpr int Rgb565Swapped = 7;  // RGB565 with its two bytes exchanged
inline constexpr int Rgba8888 = 8;       // alpha in the low byte
inline constexpr int Rgb555 = 9;         // 16-bit 5-5-5 of the "gdi" display surface
}  // namespace RasterFormat

struct RasterPixelFormat {
  int32_t id;
  int32_t bytesPerPixel;
  int32_t hasAlpha;
  int32_t alphaShift;  // bit position of the alpha byte inside a pixel
};

// The row of an id; unknown ids give the row of format 0.
const RasterPixelFormat& rasterFormatInfo(int format);
int rasterBytesPerPixel(int format);

// 0xAARRGGBB to a pixel value: RGB565 keeps the top bits of each channel, ARGB8888 is unchanged,
// every other format gives 0.
uint32_t rasterColorToPixel(int format, uint32_t argb);
