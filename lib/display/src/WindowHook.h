#pragma once
// The library's window procedure, put in front of the window's own: it follows activation and
// paint requests, and turns stylus coordinates and arrow keys from the screen's orientation
// into the display's.
#include "DisplayCore.h"

namespace display {

// False when 16 windows are hooked already or the procedure cannot be replaced.
bool hookWindow(HWND window, DisplayCore* display);
void unhookWindow(HWND window);
void resetWindowHooks();

}  // namespace display
