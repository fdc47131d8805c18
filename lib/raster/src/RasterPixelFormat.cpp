/*
 * Public wrappers over the internal format table, plus conversion of an ARGB colour to a pixel
 * value: RGB565 is packed, ARGB8888 passes through, and other formats give 0.
 */
#include "raster/RasterPixelFormat.h"

#include "FormatTable.h"
#include "PixelAccess.h"

const RasterPixelFormat& rasterFormatInfo(int format) { return formatRow(format); }

int rasterBytesPerPixel(int format) { return bytesPerPixel(format); }

uint32_t rasterColorToPixel(int format, uint32_t argb) {
  switch (format) {
    case RasterFormat::Rgb565:
      return argbToRgb565(argb);
    case RasterFormat::Argb8888:
      return argb;
    default:
      return 0;
  }
}
