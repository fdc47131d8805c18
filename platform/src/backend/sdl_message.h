#pragma once
// A message box over the SDL window.
#include <SDL.h>

#include <string_view>

#include "platform/wintypes.h"

namespace platform {

// Also written to standard error, for a desktop without a message box or a user at a terminal.
// Waits until the user closes the box.
void showSdlMessage(SDL_Window* window, std::u16string_view text, std::u16string_view caption,
                    UINT type);

}  // namespace platform
