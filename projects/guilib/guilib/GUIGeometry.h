#pragma once
// Points and rectangles of the toolkit, in screen pixels.
#include <cstdint>
#include <limits>

namespace tqm::guilib {

// Sums of sizes that mark-up may set to any int are worked out in 64 bits and stop at the ends
// of the int range instead of wrapping.
inline int32_t clampToInt(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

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
