// Free rotation about the destination point: every destination pixel of the bounding box takes
// the nearest source sample, in 16.16 fixed point.
#include <algorithm>
#include <cmath>

#include "BlitLoops.h"
#include "FormatTable.h"
#include "PixelAccess.h"
#include "SourceSnapshot.h"
#include "raster/RasterPixelFormat.h"

namespace {

// A half-open range of destination coordinates on one axis, kept in 64 bits so that centre plus
// radius cannot overflow.
struct Span64 {
  int64_t begin;
  int64_t end;
};

// [centre - radius, centre + radius) cut to the clip axis.
Span64 boxAxis(int centre, int64_t radius, int clipStart, int clipLength) {
  return {std::max(int64_t{centre} - radius, int64_t{clipStart}),
          std::min(int64_t{centre} + radius, int64_t{clipStart} + clipLength)};
}

struct Rotation {
  const uint8_t* src;
  ptrdiff_t srcPitch;
  int width;
  int height;
  // Both values come from the negated angle and are scaled by 1024. Multiplied by a pixel centre
  // in 1/64 units, a product carries 1024 × 64 = 65536, so shifting right by 16 yields whole
  // source pixels.
  int64_t cosine;  // scaled by 1024
  int64_t sine;
  uint32_t key;
};

template <typename T>
void rotatePixels(const Rotation& r, const RasterBlitParams& params, Span64 xs, Span64 ys) {
  const RasterDescriptor& dest = params.dest;
  auto* base = static_cast<uint8_t*>(dest.pixels);
  for (int64_t py = ys.begin; py < ys.end; ++py) {
    // Pixel centres in 1/64 units: each product carries 16 fraction bits.
    const int64_t oy = (py - params.y) * 64 + 32;
    uint8_t* row = base + py * dest.pitch;
    for (int64_t px = xs.begin; px < xs.end; ++px) {
      const int64_t ox = (px - params.x) * 64 + 32;
      // Adding width × 32768 adds half the source width in 16.16, so the destination point maps to
      // the source centre. Example: angle 0, width 10, px == x gives ox = 32, and sx = (32768 +
      // 327680) >> 16 = 5.
      const int64_t sx = (r.cosine * ox + r.sine * oy + int64_t{r.width} * 32768) >> 16;
      const int64_t sy = (r.cosine * oy - r.sine * ox + int64_t{r.height} * 32768) >> 16;
      if (sx < 0 || sx >= r.width || sy < 0 || sy >= r.height) continue;
      const T value = loadPixel<T>(r.src + sy * r.srcPitch + sx * ptrdiff_t{sizeof(T)});
      // Source pixels equal to the key leave the destination untouched.
      if (value != r.key) storePixel(row + px * ptrdiff_t{sizeof(T)}, value);
    }
  }
}

}  // namespace

void rotateLoop(const RasterBlitParams& params) {
  const RasterDescriptor& source = params.source;
  const RasterDescriptor& dest = params.dest;
  const int bytes = bytesPerPixel(source.format);
  // Source and destination must share one format of 1, 2 or 4 bytes per pixel; anything else draws
  // nothing.
  if (source.format != dest.format || (bytes != 1 && bytes != 2 && bytes != 4)) return;
  if (source.width <= 0 || source.height <= 0 || !std::isfinite(params.angle)) return;

  const float halfWidth = static_cast<float>(source.width) / 2.0f;
  const float halfHeight = static_cast<float>(source.height) / 2.0f;
  // The radius reaches from the centre to a corner, and adding 1 before truncating rounds it up.
  // Example: a 10 × 10 source gives sqrt(50) + 1 = 8.07, so the radius is 8.
  const auto radius =
      static_cast<int64_t>(std::sqrt(halfWidth * halfWidth + halfHeight * halfHeight) + 1.0f);
  const RasterRect bounds{0, 0, dest.width, dest.height};
  const RasterRect clip = params.useClip ? intersect(params.clip, bounds) : bounds;
  const Span64 xs = boxAxis(params.x, radius, clip.x, clip.width);
  const Span64 ys = boxAxis(params.y, radius, clip.y, clip.height);
  if (xs.begin >= xs.end || ys.begin >= ys.end) return;

  Rotation r{static_cast<const uint8_t*>(source.pixels),
             source.pitch,
             source.width,
             source.height,
             static_cast<int64_t>(std::cos(-params.angle) * 1024.0f),
             static_cast<int64_t>(std::sin(-params.angle) * 1024.0f),
             rasterColorToPixel(source.format, params.key)};
  SourceSnapshot snapshot;
  // The whole source is snapshotted, because any source pixel may be sampled at some angle.
  if (!snapshot.detach(r.src, r.srcPitch, static_cast<size_t>(source.width) * bytes,
                       source.height, dest)) {
    return;
  }
  switch (bytes) {
    case 1:
      return rotatePixels<uint8_t>(r, params, xs, ys);
    case 2:
      return rotatePixels<uint16_t>(r, params, xs, ys);
    default:
      // Only 4-byte pixels reach here, because of the format check above.
      return rotatePixels<uint32_t>(r, params, xs, ys);
  }
}
