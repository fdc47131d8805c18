#pragma once
// One appearance entry of a widget part: the drawable to use for a combination of state flags.
#include <cstdint>

#include "guilib/GUIAnimation.h"

namespace tqm::guilib {

class GUIWidgetAnimation : public DObject {
 public:
  DOBJECT_CLASS_NAME(GUIWidgetAnimation)

  // The top bit of the mask marks an entry played while the state changes.
  static constexpr int32_t kTransition = static_cast<int32_t>(0x80000000u);

  GUIWidgetAnimation(int32_t state, int32_t mask, DPtr<GUIAnimation> animation)
      : state(state), mask(mask), animation(std::move(animation)) {}

  int32_t state;
  int32_t mask;
  DPtr<GUIAnimation> animation;
};

}  // namespace tqm::guilib
