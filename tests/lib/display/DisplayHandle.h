#pragma once
// A created display that is destroyed and deleted as the library's callers do.
#include <memory>

#include "display/Display.h"

struct DisplayDeleter {
  void operator()(display::Display* display) const {
    display->Destroy();
    delete display;
  }
};
using DisplayHandle = std::unique_ptr<display::Display, DisplayDeleter>;

inline void putPixel(const display::Buffer& buffer, int x, int y, uint16_t value) {
  *reinterpret_cast<uint16_t*>(buffer.pixels + y * buffer.pitch + x * 2) = value;
}
