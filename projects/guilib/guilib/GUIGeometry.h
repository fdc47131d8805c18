#pragma once
// Points and rectangles of the toolkit, in screen pixels.
#include <cstdint>

namespace tqm::guilib {

struct GUIPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const GUIPoint&) const = default;
};

struct GUIRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const GUIRect&) const = default;
  // Half-open on the right and bottom.
  bool contains(int32_t px, int32_t py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
};

}  // namespace tqm::guilib
