#pragma once
// An on-screen button of the touch layout; Game::s_touchButtons holds fire, pause, up, down.
#include <cstdint>

#include "common/lang/DObject.h"
#include "zelvar/application/Game.h"

namespace zelvar {

enum TouchButtonIndex : int32_t { kTouchFire, kTouchPause, kTouchUp, kTouchDown, kTouchButtonCount };

class TouchButton : public tqm::lang::DObject {
 public:
  DOBJECT_CLASS_NAME(TouchButton)

  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  DPtr<DImage> image;
  // The alpha drawn, fading toward the target of the enabled and pressed bytes.
  int32_t alpha = 0;
  bool enabled = false;
  bool pressed = false;
};

// Four blank records; the play images give them images and places.
DPtr<DObjectArrayOf<TouchButton>> newTouchButtons();

// Turns a button of the current set on or off for the bonus that uses it.
void enableTouchButton(int32_t index, bool enabled);

}  // namespace zelvar
