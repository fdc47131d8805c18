#include "razterizer/microedition/lcdui/ArgbArrayRows.h"

#include <limits>

#include "common/lang/DExceptionBase.h"
#include "raster/RasterPixelFormat.h"

namespace tqm::microedition::lcdui {

namespace {

// Worked out in 64 bits: the sizes come from callers and their products overflow 32.
bool rowsFit(int64_t elements, int32_t width, int32_t height, int64_t pitchBytes) {
  constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
  if (width <= 0 || height <= 0) return true;
  if (int64_t{width} * 4 > kLargest || pitchBytes > kLargest) return false;
  if (height > 1 && pitchBytes < 0) return false;
  const int64_t lastRowStart = (height - 1) * pitchBytes;
  return lastRowStart + int64_t{width} * 4 <= elements * 4;
}

}  // namespace

RasterDescriptor argbRowsOf(lang::DintArray& array, int32_t width, int32_t height,
                            int64_t pitchBytes, const char16_t* sourceFile, int32_t line) {
  if (!rowsFit(array.length, width, height, pitchBytes))
    lang::throwException(lang::DExceptionCode::ArrayIndexOutOfBounds, sourceFile, line);
  RasterDescriptor rows;
  rows.format = RasterFormat::Argb8888;
  rows.width = width;
  rows.height = height;
  // An empty area or a single row needs no pitch; any other pitch has been checked to fit.
  const bool empty = width <= 0 || height <= 0;
  rows.pitch = empty ? 0 : height > 1 ? static_cast<int>(pitchBytes) : width * 4;
  rows.pixels = array.data;
  rows.extra = 1;
  return rows;
}

}  // namespace tqm::microedition::lcdui
