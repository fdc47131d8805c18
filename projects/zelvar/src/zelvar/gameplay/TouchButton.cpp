/*
 * Creates the four touch-button records with only pause enabled, and switches one button of Game's
 * current set on or off.
 */
#include "zelvar/gameplay/TouchButton.h"

namespace zelvar {

DPtr<DObjectArrayOf<TouchButton>> newTouchButtons() {
  DPtr<DObjectArrayOf<TouchButton>> buttons = new DObjectArrayOf<TouchButton>(kTouchButtonCount);
  for (int32_t i = 0; i < kTouchButtonCount; ++i) buttons[i] = new TouchButton();
  buttons[kTouchPause]->enabled = true;
  return buttons;
}

void enableTouchButton(int32_t index, bool enabled) {
  Game::s_touchButtons[index]->enabled = enabled;
}

}  // namespace zelvar
