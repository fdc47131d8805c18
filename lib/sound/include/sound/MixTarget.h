#pragma once
// The accumulators of one stretch of output: music and effects summed apart, since effects are
// scaled down only when the two are combined.
#include <cstdint>

namespace sound {

// Frames of `step` until `position` reaches `limit`, at most `available`; all of them when the
// position does not move.
inline uint32_t framesUntil(uint32_t limit, uint32_t position, uint32_t step,
                            uint32_t available) {
  if (step == 0) return available;
  uint64_t frames = (uint64_t{limit} - position + step - 1) / step;
  return frames < available ? static_cast<uint32_t>(frames) : available;
}

struct MixTarget {
  int32_t* musicLeft;
  int32_t* musicRight;  // null for mono output
  int32_t* sfxLeft;
  int32_t* sfxRight;    // null for mono output
  uint32_t outputFrequency;
  bool stereo() const { return musicRight != nullptr; }
};

}  // namespace sound
