#pragma once
// A built pack's picture with one frame repainted: a key-colour border, inside it a rim of a
// chosen colour, inside that a solid body. Whether the rim reads as a blend of the key decides
// whether the key fringe check refuses the frame.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "BuiltData.h"
#include "art/Paint.h"
#include "art/PackRules.h"

inline constexpr std::uint32_t kFrameKey = 0xFFFF00FF;
inline constexpr std::uint32_t kFrameBody = 0xFF28A050;
// Halfway from the key to the body: a blend of the key.
inline constexpr std::uint32_t kBlendedRim = 0xFF9450A8;

// The PNG bytes of `pack`.png as built, with `frame` repainted; what decoding found goes to
// `report`. Empty, and the test fails, when the pack does not hold the frame.
inline datagen::Bytes withFrameRepainted(const std::string& pack, const std::string& frame, std::uint32_t rim,
                                         datagen::Report& report) {
  using namespace datagen::art;
  const Surface image = decodePng(pack + ".png", builtText(pack + ".png"), report);
  const FrameMap frames = parseDescriptor(pack + ".txt", builtText(pack + ".txt"), report);
  if (!image || !frames.contains(frame)) {
    ADD_FAILURE() << pack << " does not hold " << frame;
    return {};
  }
  const FrameRect& r = frames.at(frame);
  unsigned char* pixels = cairo_image_surface_get_data(image.get());
  const int stride = cairo_image_surface_get_stride(image.get());
  for (int y = 0; y < r.h; ++y)
    for (int x = 0; x < r.w; ++x) {
      const int depth = std::min({x, y, r.w - 1 - x, r.h - 1 - y});
      const std::uint32_t p = depth == 0 ? kFrameKey : depth == 1 ? rim : kFrameBody;
      std::memcpy(pixels + (r.y + y) * stride + (r.x + x) * 4, &p, 4);
    }
  cairo_surface_mark_dirty(image.get());
  const std::string png = encodePng(image.get());
  return {png.begin(), png.end()};
}
