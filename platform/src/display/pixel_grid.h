#pragma once
// 16-bit pixels laid out by two byte steps, which covers bitmaps stored either way up and a
// panel turned any quarter turn: row-wise copies need only the steps.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace platform::display {

struct PixelGrid {
  uint8_t* origin = nullptr;  // pixel (0, 0)
  ptrdiff_t columnStep = 2;   // bytes from (x, y) to (x + 1, y)
  ptrdiff_t rowStep = 0;      // bytes from (x, y) to (x, y + 1)

  uint8_t* address(int x, int y) const { return origin + x * columnStep + y * rowStep; }
  uint16_t* pixel(int x, int y) const { return reinterpret_cast<uint16_t*>(address(x, y)); }
  PixelGrid from(int x, int y) const { return {address(x, y), columnStep, rowStep}; }
};

struct Unchanged {
  uint16_t operator()(uint16_t value) const { return value; }
};

// Copies a width x height rectangle row by row, top row first, each pixel through `convert`.
// Rows that run unbroken on both sides take a plain loop the compiler can vectorise.
template <class Convert = Unchanged>
void copyPixels(const PixelGrid& to, const PixelGrid& from, int width, int height,
                Convert convert = {}) {
  const bool unbroken = to.columnStep == 2 && from.columnStep == 2;
  for (int y = 0; y < height; ++y) {
    uint8_t* target = to.address(0, y);
    const uint8_t* source = from.address(0, y);
    if (unbroken && std::is_same_v<Convert, Unchanged>) {
      std::memmove(target, source, static_cast<size_t>(width) * 2);
    } else if (unbroken) {
      auto* targetRow = reinterpret_cast<uint16_t*>(target);
      const auto* sourceRow = reinterpret_cast<const uint16_t*>(source);
      for (int x = 0; x < width; ++x) targetRow[x] = convert(sourceRow[x]);
    } else {
      for (int x = 0; x < width; ++x)
        *reinterpret_cast<uint16_t*>(target + x * to.columnStep) =
            convert(*reinterpret_cast<const uint16_t*>(source + x * from.columnStep));
    }
  }
}

// The first of `height` rows in which the two grids differ over `width` pixels; `height` when
// they match.
inline int firstDifferingRow(const PixelGrid& a, const PixelGrid& b, int width, int height) {
  const bool unbroken = a.columnStep == 2 && b.columnStep == 2;
  for (int y = 0; y < height; ++y) {
    const uint8_t* rowA = a.address(0, y);
    const uint8_t* rowB = b.address(0, y);
    if (unbroken) {
      if (std::memcmp(rowA, rowB, static_cast<size_t>(width) * 2) != 0) return y;
      continue;
    }
    for (int x = 0; x < width; ++x)
      if (*reinterpret_cast<const uint16_t*>(rowA + x * a.columnStep) !=
          *reinterpret_cast<const uint16_t*>(rowB + x * b.columnStep))
        return y;
  }
  return height;
}

}  // namespace platform::display
