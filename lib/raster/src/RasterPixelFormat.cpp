#include "raster/RasterPixelFormat.h"

#include <array>
#include <cstddef>

namespace {

// Format 9 has its own row so that it steps as the 16-bit surface it is.
constexpr std::array<RasterPixelFormat, 10> kFormats{{
    {0, 0, 0, 0},
    {1, 2, 0, 0},
    {2, 4, 1, 24},
    {3, 1, 1, 0},
    {4, 3, 0, 0},
    {5, 1, 0, 0},
    {6, 0, 0, 0},
    {7, 2, 0, 0},
    {8, 4, 1, 0},
    {9, 2, 0, 0},
}};

}  // namespace

const RasterPixelFormat& rasterFormatInfo(int format) {
  if (format < 0 || format >= static_cast<int>(kFormats.size())) return kFormats[0];
  return kFormats[static_cast<size_t>(format)];
}

int rasterBytesPerPixel(int format) { return rasterFormatInfo(format).bytesPerPixel; }

uint32_t rasterColorToPixel(int format, uint32_t argb) {
  switch (format) {
    case RasterFormat::Rgb565:
      return ((argb >> 8) & 0xF800) | ((argb >> 5) & 0x07E0) | ((argb >> 3) & 0x001F);
    case RasterFormat::Argb8888:
      return argb;
    default:
      return 0;
  }
}
