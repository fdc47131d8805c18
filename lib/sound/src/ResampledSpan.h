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

// A source reads whole frames: `left(index)` gives the value for the left (or only) output; one
// whose sides differ sets `kSplit` and gives `right(index)` too. Positions carry `kFractionBits`
// below the frame index. Every frame read must lie inside the source.
template <bool Stereo, class Source>
struct ResampledSpan {
  const Source& source;
  int32_t* left;
  int32_t* right;
  int32_t leftGain;
  int32_t rightGain;

  // Output frames i..i+3 from source frames index[0..3].
  void addGroup(size_t i, const size_t (&index)[kMixLanes]) const {
    const MixLanes values = {source.left(index[0]), source.left(index[1]), source.left(index[2]),
                             source.left(index[3])};
    addLanes(left + i, scaled(values, leftGain));
    if constexpr (Stereo && Source::kSplit) {
      const MixLanes others = {source.right(index[0]), source.right(index[1]),
                               source.right(index[2]), source.right(index[3])};
      addLanes(right + i, scaled(others, rightGain));
    } else if constexpr (Stereo) {
      addLanes(right + i, scaled(values, rightGain));
    }
  }
  void addFrame(size_t i, size_t index) const {
    const int32_t value = source.left(index);
    left[i] += leftGain * value;
    if constexpr (Stereo && Source::kSplit) {
      right[i] += rightGain * source.right(index);
    } else if constexpr (Stereo) {
      right[i] += rightGain * value;
    }
  }
};

template <bool Stereo, class Source>
void addResampled(const Source& source, uint32_t& position, uint32_t step, uint32_t frames,
                  int32_t* left, int32_t* right, int32_t leftGain, int32_t rightGain) {
  constexpr uint32_t kShift = Source::kFractionBits;
  const ResampledSpan<Stereo, Source> span{source, left, right, leftGain, rightGain};
  uint32_t at = position;
  size_t i = 0;  // size_t: indexing needs no widening in the loop
  if ((kMixLanes * step) % (1u << kShift) == 0) {
    // Four steps make whole frames (common rates such as 11025, 22050 and 44100 Hz on a
    // 44100 Hz output): every group of four reads the same frames relative to its first.
    const uint32_t fraction = at & ((1u << kShift) - 1);
    const size_t offset[kMixLanes] = {0, (fraction + step) >> kShift,
                                      (fraction + 2 * step) >> kShift,
                                      (fraction + 3 * step) >> kShift};
    const size_t advance = (kMixLanes * step) >> kShift;
    for (size_t first = at >> kShift; i + kMixLanes <= frames; i += kMixLanes, first += advance) {
      span.addGroup(i,
                    {first + offset[0], first + offset[1], first + offset[2], first + offset[3]});
    }
    at += static_cast<uint32_t>(i) * step;
  } else {
    for (; i + kMixLanes <= frames; i += kMixLanes, at += kMixLanes * step) {
      span.addGroup(i, {at >> kShift, (at + step) >> kShift, (at + 2 * step) >> kShift,
                        (at + 3 * step) >> kShift});
    }
  }
  for (; i < frames; ++i, at += step) span.addFrame(i, at >> kShift);
  position = at;
}

}  // namespace sound
