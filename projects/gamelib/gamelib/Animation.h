#pragma once
// Frame records of the widget toolkit's animations. Each animation has a table of records of
// five ints: a key and four values, read as a rectangle. A table of one entry redirects to the
// table of the animation it names, followed once, never in a chain.
#include <cstdint>

#include "common/lang/DObjectArray.h"

namespace tqm::gamelib {

using lang::DPtr;

class Animation : public lang::DObject {
 public:
  DOBJECT_CLASS_NAME(Animation)

  explicit Animation(DPtr<lang::DObjectArrayOf<lang::DintArray>> frames)
      : m_frames(std::move(frames)) {}

  // The four values of the first record of `key` in `animation`; the outputs are written only
  // when it is found.
  bool findFrame(int32_t key, int32_t animation, int32_t& a, int32_t& b, int32_t& c, int32_t& d);

 private:
  DPtr<lang::DObjectArrayOf<lang::DintArray>> m_frames;
};

}  // namespace tqm::gamelib
