/*
 * Turns host input into window messages posted to the foreground window. It tracks held keys for
 * the repeat bit and the stylus press for drag messages. It also remembers which window lost the
 * foreground, so that reactivation and close requests can still find the program's window.
 * resetInput clears all of this state at once.
 */
#include <algorithm>
#include <set>

#include "../display/screen_state.h"
#include "../window/window_system.h"
#include "input_state.h"
#include "platform/input.h"

namespace platform {

namespace {

struct InputState {
  std::set<UINT> keysDown;
  bool stylusDown = false;
  HWND programWindow = nullptr;  // the window that last lost the foreground
  bool textEntry = false;
};

InputState& input() {
  static InputState state;
  return state;
}

LPARAM pack(int low, int high) {
  // Low is x and high is y, each cut to 16 bits, so negatives keep their low bits: (3, -1) packs
  // to 0xFFFF0003.
  return static_cast<LPARAM>((static_cast<uint32_t>(high) & 0xFFFF) << 16 |
                             (static_cast<uint32_t>(low) & 0xFFFF));
}

HWND programWindow() {
  HWND foreground = GetForegroundWindow();
  // The foreground window comes first; otherwise the remembered window is used while it is still
  // live.
  return foreground ? foreground
                    : (IsWindow(input().programWindow) ? input().programWindow : nullptr);
}

}  // namespace

void injectKey(UINT virtualKey, bool down) {
  HWND target = GetForegroundWindow();
  // The key state is updated even when no window gets the message, so a later key-up still
  // matches.
  bool wasDown = input().keysDown.count(virtualKey) > 0;
  if (down) input().keysDown.insert(virtualKey);
  else input().keysDown.erase(virtualKey);
  if (!target) return;
  // Repeat count 1, bit 30 set if the key was already down, and bit 31 set for a release.
  LPARAM flags = 1 | (wasDown ? LPARAM{1} << 30 : 0) | (down ? 0 : LPARAM{1} << 31);
  windows::postInput(target, down ? WM_KEYDOWN : WM_KEYUP, virtualKey, flags);
}

void injectStylus(StylusAction action, int x, int y) {
  HWND target = GetForegroundWindow();
  windows::Window* window = windows::findWindow(target);
  auto& screen = display::screen();
  // A move counts as a drag only while the stylus is pressed; a release always clears it.
  bool down = action == StylusAction::Press || (action == StylusAction::Move && input().stylusDown);
  input().stylusDown = down;
  if (!window) return;
  // Coordinates are clamped to the screen, then made relative to the window's rectangle.
  x = std::clamp(x, 0, screen.logicalWidth() - 1) - window->rect.left;
  y = std::clamp(y, 0, screen.logicalHeight() - 1) - window->rect.top;
  UINT message = action == StylusAction::Press   ? WM_LBUTTONDOWN
                 : action == StylusAction::Move ? WM_MOUSEMOVE
                                                 : WM_LBUTTONUP;
  windows::postInput(target, message, down ? MK_LBUTTON : 0, pack(x, y));
}

void injectActivation(bool active) {
  if (!active) {
    // The window is remembered before activation is cleared, so that reactivation can restore it.
    if (HWND foreground = GetForegroundWindow()) input().programWindow = foreground;
    windows::activate(nullptr);
  } else {
    HWND window = programWindow();
    windows::activate(window);
    // The window was covered while away: it repaints, which also ends a wait for messages
    // that the loop began while it was inactive.
    InvalidateRect(window, nullptr, FALSE);
  }
}

void injectClose() {
  // The close request reaches the program window even while no window is in the foreground.
  if (HWND target = programWindow()) windows::postInput(target, WM_CLOSE, 0, 0);
}

void setTextEntry(bool on) { input().textEntry = on; }

bool textEntry() { return input().textEntry; }

void resetInput() { input() = {}; }

}  // namespace platform
