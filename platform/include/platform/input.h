#pragma once
// The user's input as the device delivers it: keys and the stylus go to the foreground window;
// activation and closing concern the program's window. The backends feed these; tests call
// them directly under the headless backend.
#include "platform/wintypes.h"

namespace platform {

enum class StylusAction { Press, Move, Release };

void injectKey(UINT virtualKey, bool down);
// Screen coordinates, clamped to the screen.
void injectStylus(StylusAction action, int x, int y);
// The program's window loses or regains the foreground (WM_ACTIVATE is sent at once).
void injectActivation(bool active);
void injectClose();

// While the program takes typed text (a name), the desktop keyboard's Backspace, space and '-'
// type, instead of standing for the device's back, action and volume keys. Only a window with a
// real keyboard reads it.
void setTextEntry(bool on);
bool textEntry();

}  // namespace platform
