#pragma once
// What the panel shows, for tests and backends, and the reset of the device's screen side.
#include <cstdint>
#include <vector>

namespace platform {

struct ScreenImage {
  int width = 0;
  int height = 0;
  std::vector<uint16_t> pixels;  // RGB565, rows top-down

  uint16_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The logical screen as a person holding the device sees it now.
ScreenImage captureScreen();
// The same into `image`, whose pixel storage is reused; false when `image` held it already.
bool captureScreen(ScreenImage& image);
// A pixel of the panel memory in its own layout; the sides of that memory.
uint16_t panelPixel(int column, int row);
int panelMemoryWidth();
int panelMemoryHeight();

// Rebuilds the screen, the windows, the display libraries and their exports from the current
// device profile. Choosing a backend does it; tests call it after setCurrentDevice.
void resetDisplayDevice();

}  // namespace platform
