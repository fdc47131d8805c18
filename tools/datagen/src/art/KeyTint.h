// Pixels of a keyed picture that were blended with the key colour when the picture was made:
// they stand next to a pixel the draw skips and lie between the key and the colour of a shown
// neighbour, so wherever the picture is drawn its rim shows tinted toward the key. Depends on
// nothing but the pixels, so that the screen checks can count the same pixels.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace key_tint {

// Straight (not premultiplied) 0xAARRGGBB pixels, row after row.
struct Pixels {
  const std::uint32_t* argb;
  int width, height;
  std::uint32_t at(int x, int y) const { return argb[y * width + x]; }
};

// The key 0xFF00FF as a 16-bit surface holds it: every colour that reduces to its 0xF81F.
inline bool isKey(std::uint32_t p) {
  return ((p >> 16) & 0xF8) == 0xF8 && ((p >> 8) & 0xFC) == 0 && (p & 0xF8) == 0xF8;
}
// What a keyed draw leaves out.
inline bool skipped(std::uint32_t p) { return (p >> 24) == 0 || isKey(p); }
// What a keyed draw puts down as it is; a partly transparent pixel blends with the screen.
inline bool shown(std::uint32_t p) { return (p >> 24) == 0xFF && !isKey(p); }

// A blend needs this share of key in it to count: less does not read as a tint.
inline constexpr double kMinKeyShare = 0.25;
// How far (0..255 per channel) a blend may lie off the line from the key to the neighbour's
// colour: the 16-bit rounding of both and the shading across the shape.
inline constexpr double kMaxOffLine = 24;
// A neighbour this close to the key is key-like art itself, whose blends cannot be told apart.
inline constexpr double kMinNeighbourReach = 96;

// Whether p is c with at least kMinKeyShare of the key mixed in.
inline bool blendOfKey(std::uint32_t p, std::uint32_t c) {
  auto channel = [](std::uint32_t v, int shift) { return static_cast<double>((v >> shift) & 0xFF); };
  const double key[3] = {255, 0, 255};
  double toP[3], toC[3], reach = 0, along = 0;
  for (int i = 0; i < 3; ++i) {
    toP[i] = channel(p, 16 - 8 * i) - key[i];
    toC[i] = channel(c, 16 - 8 * i) - key[i];
    reach += toC[i] * toC[i];
    along += toP[i] * toC[i];
  }
  if (reach < kMinNeighbourReach * kMinNeighbourReach) return false;
  const double t = along / reach;  // 0 at the key, 1 at c
  if (1 - t < kMinKeyShare || t < 0) return false;
  double off = 0;
  for (int i = 0; i < 3; ++i) off += (toP[i] - t * toC[i]) * (toP[i] - t * toC[i]);
  return off <= kMaxOffLine * kMaxOffLine;
}

struct Tinted {
  int count = 0;
  int firstX = -1, firstY = -1;
};

// The shown pixels next to a skipped one (of their eight neighbours) that are a blend of the key
// and a shown neighbour's colour.
inline Tinted tintedPixels(const Pixels& image) {
  const int w = image.width, h = image.height;
  // Marked from the skipped pixels, so that the blend test runs only beside them.
  std::vector<std::uint8_t> nearKey(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!skipped(image.at(x, y))) continue;
      for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, h - 1); ++ny)
        for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, w - 1); ++nx) nearKey[ny * w + nx] = 1;
    }
  Tinted found;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = image.at(x, y);
      if (!nearKey[y * w + x] || !shown(p)) continue;
      bool blended = false;
      for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, h - 1) && !blended; ++ny)
        for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, w - 1) && !blended; ++nx)
          blended = shown(image.at(nx, ny)) && blendOfKey(p, image.at(nx, ny));
      if (blended && found.count++ == 0) {
        found.firstX = x;
        found.firstY = y;
      }
    }
  return found;
}

}  // namespace key_tint
