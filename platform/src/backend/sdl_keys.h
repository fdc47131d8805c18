#pragma once
// Which device key a desktop key stands for in the SDL window.
#include <SDL.h>

#include "platform/wintypes.h"

namespace platform {

// The virtual-key code the device would send; zero for keys the device does not have.
// `smartphone`: the device's '*' and '#' are function keys there, application keys otherwise.
// `typing`: Backspace, space and '-' send their characters' codes.
UINT virtualKeyOf(SDL_Keycode key, bool smartphone, bool typing);

}  // namespace platform
