/*
 * Converts font requests to platform pixel heights and face names.
 */
#include "win/microedition/lcdui/FontSizes.h"

namespace tqm::microedition::lcdui {

namespace {

constexpr int32_t kPointsPerInch = 72;
constexpr int32_t kUnnamedSizeHeight = 13;

int32_t pointsOf(int32_t size) {
  switch (size) {
    case FontSize::MEDIUM: return 11;
    case FontSize::SMALL: return 9;
    case FontSize::LARGE: return 13;
    default: return 0;
  }
}

}  // namespace

int32_t fontPixelHeight(int32_t size, int32_t sizeMode, int32_t dpi, bool pixelDoubling) {
  if (sizeMode == 0) return size;
  if (sizeMode != 1) return 0;
  const int32_t points = pointsOf(size);
  // Example at 96 dpi: SMALL is 9 points, -(9 * 96 / 72) = -12, and under pixel doubling -12 * 8 /
  // 10 truncates to -9; an unnamed size gives 13, or 10 doubled.
  int32_t height = points ? -(points * dpi / kPointsPerInch) : kUnnamedSizeHeight;
  if (pixelDoubling) height = height * 8 / 10;
  return height;
}

const char16_t* fontFaceName(int32_t face) {
  return face == 32 || face == 64 ? u"Courier New" : u"Tahoma";
}

}  // namespace tqm::microedition::lcdui
