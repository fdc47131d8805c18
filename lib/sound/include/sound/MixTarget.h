#pragma once
// The accumulators of one stretch of output: music and effects summed apart, since effects are
// scaled down only when the two are combined.
#include <cstdint>

namespace sound {

struct MixTarget {
  int32_t* musicLeft;
  int32_t* musicRight;  // null for mono output
  int32_t* sfxLeft;
  int32_t* sfxRight;    // null for mono output
  uint32_t outputFrequency;
  bool stereo() const { return musicRight != nullptr; }
};

}  // namespace sound
