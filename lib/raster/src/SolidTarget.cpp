/*
 * Prepares a surface for solid drawing and writes runs of one pixel value into it. open resolves
 * the pixel size, cuts the clip to the surface and converts the colour to the surface's format.
 * fillRun and plot then store that value at positions the caller has already clipped.
 */
#include "SolidTarget.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "FormatTable.h"
#include "PixelAccess.h"
#include "raster/RasterPixelFormat.h"

namespace {

template <typename T>
void fillWith(uint8_t* at, int count, T value) {
  for (int i = 0; i < count; ++i) storePixel(at + ptrdiff_t{i} * sizeof(T), value);
}

}  // namespace

bool SolidTarget::open(const RasterDescriptor& desc, const RasterRect& clipRect, uint32_t color) {
  bytes = bytesPerPixel(desc.format);
  if (!desc.pixels || !desc.extra || (bytes != 1 && bytes != 2 && bytes != 4)) return false;
  clip = intersect(clipRect, {0, 0, desc.width, desc.height});
  if (clip.width <= 0 || clip.height <= 0) return false;
  pixels = static_cast<uint8_t*>(desc.pixels);
  pitch = desc.pitch;
  value = rasterColorToPixel(desc.format, color);
  return true;
}

void SolidTarget::fillRun(int x, int y, int count) const {
  uint8_t* at = pixels + y * pitch + ptrdiff_t{x} * bytes;
  switch (bytes) {
    case 1:
      // Single-byte pixels can be filled with memset; wider pixels are stored one at a time.
      std::memset(at, static_cast<uint8_t>(value), static_cast<size_t>(count));
      return;
    case 2:
      return fillWith(at, count, static_cast<uint16_t>(value));
    default:
      // Only 4-byte pixels arrive here, since open admits just 1, 2 or 4 bytes.
      return fillWith(at, count, value);
  }
}

void SolidTarget::plot(int x, int y) const { fillRun(x, y, 1); }

// Example: 2^40 becomes INT_MAX and -2^40 becomes INT_MIN; values already in range pass unchanged.
int saturate(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}
