#pragma once
// The mixer's inner loop, shared by music tracks and effect voices: a source read at a fixed-point
// position that advances by `step` per output frame, scaled by one gain per output side and added
// into the accumulators. Four frames go at a time as one vector; the position lives in a register,
// not in the channel, whose member could alias the accumulators.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace sound {

inline constexpr uint32_t kMixLanes = 4;
using MixLanes = int32_t __attribute__((vector_size(kMixLanes * sizeof(int32_t))));
using ScaleLanes = float __attribute__((vector_size(kMixLanes * sizeof(float))));

// Without SSE4.1 a 32-bit vector multiply takes a long detour; a float one is a single
// instruction, and exact while every product stays below 2^24. Effect voices: |value| <= 2^16 (two
// 16-bit sides summed) times |gain| <= 2^7. Tracks: |value| <= 2^7 times |gain| < 2^10 (volume
// 255 from a set-volume command, doubled for stereo).
inline MixLanes scaled(MixLanes values, int32_t gain) {
  const ScaleLanes products =
      __builtin_convertvector(values, ScaleLanes) * static_cast<float>(gain);
  return __builtin_convertvector(products, MixLanes);
}

inline void addLanes(int32_t* out, MixLanes values) {
  MixLanes sum;
  std::memcpy(&sum, out, sizeof sum);
  sum += values;
  std::memcpy(out, &sum, sizeof sum);
}

// `Source::left(position)` gives the value for the left (or only) output; a source whose sides
// differ sets `kSplit` and gives `right(position)` too. Every read must lie inside the source.
template <bool Stereo, class Source>
void addResampled(const Source& source, uint32_t& position, uint32_t step, uint32_t frames,
                  int32_t* left, int32_t* right, int32_t leftGain, int32_t rightGain) {
  uint32_t at = position;
  size_t i = 0;  // size_t: indexing needs no widening in the loop
  for (; i + kMixLanes <= frames; i += kMixLanes) {
    const MixLanes values = {source.left(at), source.left(at + step), source.left(at + 2 * step),
                             source.left(at + 3 * step)};
    addLanes(left + i, scaled(values, leftGain));
    if constexpr (Stereo && Source::kSplit) {
      const MixLanes others = {source.right(at), source.right(at + step),
                               source.right(at + 2 * step), source.right(at + 3 * step)};
      addLanes(right + i, scaled(others, rightGain));
    } else if constexpr (Stereo) {
      addLanes(right + i, scaled(values, rightGain));
    }
    at += kMixLanes * step;
  }
  for (; i < frames; ++i, at += step) {
    const int32_t value = source.left(at);
    left[i] += leftGain * value;
    if constexpr (Stereo && Source::kSplit) {
      right[i] += rightGain * source.right(at);
    } else if constexpr (Stereo) {
      right[i] += rightGain * value;
    }
  }
  position = at;
}

}  // namespace sound
