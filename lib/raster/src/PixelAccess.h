#pragma once
// Pixel loads, stores and the per-format conversions of the blit loops. Loads and stores go
// through memcpy: wrapped memory need not be aligned, and the compiler turns them into plain
// moves that it can vectorise.
#include <cstdint>
#include <cstring>

struct Pixel24 {
  uint8_t bytes[3];
};

template <typename T>
inline T loadPixel(const uint8_t* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

template <typename T>
inline void storePixel(uint8_t* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

inline uint32_t red5(uint32_t p) { return (p >> 11) & 0x1F; }
inline uint32_t green6(uint32_t p) { return (p >> 5) & 0x3F; }
inline uint32_t blue5(uint32_t p) { return p & 0x1F; }

inline uint16_t argbToRgb565(uint32_t argb) {
  return static_cast<uint16_t>(((argb >> 8) & 0xF800) | ((argb >> 5) & 0x07E0) |
                               ((argb >> 3) & 0x001F));
}

// Each conversion names its source and destination pixel types for the loops.
struct ArgbToRgb565 {
  using Src = uint32_t;
  using Dst = uint16_t;
  uint16_t operator()(uint32_t p) const { return argbToRgb565(p); }
};

struct Rgb565ToArgb {
  using Src = uint16_t;
  using Dst = uint32_t;
  uint32_t operator()(uint16_t p) const {
    return 0xFF000000u | red5(p) << 19 | green6(p) << 10 | blue5(p) << 3;
  }
};

struct Rgb565ToBgr24 {
  using Src = uint16_t;
  using Dst = Pixel24;
  Pixel24 operator()(uint16_t p) const {
    return {{static_cast<uint8_t>(blue5(p) << 3), static_cast<uint8_t>(green6(p) << 2),
             static_cast<uint8_t>(red5(p) << 3)}};
  }
};

struct Rgb565ToRgba {
  using Src = uint16_t;
  using Dst = uint32_t;
  uint32_t operator()(uint16_t p) const {
    return red5(p) << 27 | green6(p) << 18 | blue5(p) << 11 | 0xFFu;
  }
};

struct Rgb565ToSwapped {
  using Src = uint16_t;
  using Dst = uint16_t;
  uint16_t operator()(uint16_t p) const { return static_cast<uint16_t>(p >> 8 | p << 8); }
};

// Green loses its lowest bit.
struct Rgb565ToRgb555 {
  using Src = uint16_t;
  using Dst = uint16_t;
  uint16_t operator()(uint16_t p) const {
    return static_cast<uint16_t>((p & 0x1F) + ((p & 0xFFC1) >> 1));
  }
};

template <typename T>
struct SameValue {
  using Src = T;
  using Dst = T;
  T operator()(T p) const { return p; }
};

// Palette sources: the index picks a 256-entry table in the destination's format.
template <typename T>
struct PaletteLookup {
  using Src = uint8_t;
  using Dst = T;
  const T* table;
  T operator()(uint8_t index) const { return table[index]; }
};
