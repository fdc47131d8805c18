/*
 * Registers the window title, the window class and a generated splash bitmap under the resource
 * ids the host reads, through the platform's resource setters.
 */
#include "zelvar/program/ProgramResources.h"

#include <cstdint>

#include "platform/resources.h"

namespace zelvar {

namespace {

// Resource ids the host asks for.
constexpr UINT kTitleString = 101;
constexpr UINT kClassString = 102;
constexpr UINT kSplashBitmap = 101;

constexpr int kSplashWidth = 96;
constexpr int kSplashHeight = 64;

// Packs 8-bit channels into 5-6-5 form by dropping their low bits; e.g. (0xFF, 0xD0, 0x40) gives
// 31 << 11 | 52 << 5 | 8.
constexpr uint16_t rgb565(int red, int green, int blue) {
  return static_cast<uint16_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
}

bool inside(int x, int y, int left, int top, int width, int height) {
  return x >= left && x < left + width && y >= top && y < top + height;
}

// Deep water darkening downwards, a paddle near the bottom and a ball above it.
platform::ResourceBitmap splashPicture() {
  platform::ResourceBitmap bitmap{kSplashWidth, kSplashHeight, {}};
  // Pixels are pushed row by row, left to right, so the vector ends with exactly width × height
  // entries in row-major order.
  bitmap.pixels.reserve(kSplashWidth * kSplashHeight);
  for (int y = 0; y < kSplashHeight; ++y) {
    for (int x = 0; x < kSplashWidth; ++x) {
      const int dx = x - kSplashWidth / 2;
      const int dy = y - 36;
      // The paddle (x 28 to 67, y 50 to 54) is tested first and wins over the ball, a disc of
      // radius 4 around (48, 36); elsewhere green and blue fall with y, staying positive down to
      // row 63.
      if (inside(x, y, 28, 50, 40, 5))
        bitmap.pixels.push_back(rgb565(0xE0, 0xE8, 0xF0));
      else if (dx * dx + dy * dy <= 16)
        bitmap.pixels.push_back(rgb565(0xFF, 0xD0, 0x40));
      else
        bitmap.pixels.push_back(rgb565(0x10, 0x60 - y / 2, 0xC0 - y));
    }
  }
  return bitmap;
}

}  // namespace

void installProgramResources() {
  platform::setResourceString(kTitleString, u"Zelvar Ondel");
  platform::setResourceString(kClassString, u"GameEngine");
  platform::setResourceBitmap(kSplashBitmap, splashPicture());
}

}  // namespace zelvar
