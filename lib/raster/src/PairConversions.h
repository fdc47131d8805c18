#pragma once
// The (source format, destination format) pairs that copies and keyed draws support, each with
// its conversion; a loop is instantiated per pair.
#include <algorithm>
#include <array>
#include <cstdint>

#include "FormatTable.h"
#include "PixelAccess.h"
#include "raster/RasterPalette.h"
#include "raster/RasterPixelFormat.h"

// Palette sources compare the key with the looked-up colour, other sources with the raw value.
template <typename Convert>
inline constexpr bool kKeyOnConverted = false;
template <typename T>
inline constexpr bool kKeyOnConverted<PaletteLookup<T>> = true;

// Palettes may hold fewer than 256 colours: the missing entries read as 0.
template <typename T>
bool loadPaletteTable(RasterPalette* palette, int format, std::array<T, 256>& table) {
  if (!palette) return false;
  const T* colors = static_cast<const T*>(palette->getColors(format));
  if (!colors) return false;
  const int count = std::clamp(palette->count(), 0, 256);
  std::copy_n(colors, count, table.begin());
  std::fill(table.begin() + count, table.end(), T{0});
  return true;
}

// Calls visit(conversion) when the pair is supported; KeyedPairs limits the pairs to those of
// the keyed draw. Palette sources need a palette.
template <bool KeyedPairs, typename Visit>
void visitConversion(int src, int dst, RasterPalette* palette, Visit&& visit) {
  using namespace RasterFormat;
  if (src == dst) {
    switch (bytesPerPixel(src)) {
      case 1:
        if constexpr (!KeyedPairs) visit(SameValue<uint8_t>{});
        return;
      case 2:
        visit(SameValue<uint16_t>{});
        return;
      case 4:
        visit(SameValue<uint32_t>{});
        return;
      default:
        return;
    }
  }
  if (src == Index8) {
    if (dst == Rgb565) {
      std::array<uint16_t, 256> table;
      if (loadPaletteTable(palette, dst, table)) visit(PaletteLookup<uint16_t>{table.data()});
    } else if (dst == Argb8888) {
      std::array<uint32_t, 256> table;
      if (loadPaletteTable(palette, dst, table)) visit(PaletteLookup<uint32_t>{table.data()});
    }
    return;
  }
  if (src == Argb8888 && dst == Rgb565) return visit(ArgbToRgb565{});
  if (src != Rgb565) return;
  if (dst == Argb8888) return visit(Rgb565ToArgb{});
  if constexpr (!KeyedPairs) {
    switch (dst) {
      case Bgr24:
        return visit(Rgb565ToBgr24{});
      case Rgba8888:
        return visit(Rgb565ToRgba{});
      case Rgb565Swapped:
        return visit(Rgb565ToSwapped{});
      case Rgb555:
        return visit(Rgb565ToRgb555{});
      default:
        return;
    }
  }
}
