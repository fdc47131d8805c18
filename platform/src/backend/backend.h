#pragma once
// What the window system needs from whatever stands for the device's screen and buttons.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/wintypes.h"

namespace platform {

class Backend {
 public:
  virtual ~Backend() = default;
  // Moves what the user did into the message queue: what the backend already holds at every
  // call, and what the window system has when `askWindowSystem` (at most once a millisecond).
  virtual void pumpEvents(bool askWindowSystem) = 0;
  // Waits for input until `deadline` (a tick count; none: as long as it takes). False when no
  // input can ever come, so that a wait would never end.
  virtual bool waitForEvents(std::optional<uint64_t> deadline) = 0;
  // The panel holds a new frame.
  virtual void presentFrame() = 0;
  // Other processes of the user see this backend's windows.
  virtual bool sharesDesktop() const { return false; }
  // A window of the program became visible: the desktop shows the backend's window from now on.
  virtual void showWindow() {}
  // Puts the program's window above the others on the desktop and gives it the keyboard.
  virtual void raiseWindow() {}
  // A message box for the user (MessageBoxW); nobody sees one without a screen.
  virtual void showMessage(std::u16string_view /*text*/, std::u16string_view /*caption*/,
                           UINT /*type*/) {}
};

// Named apart from the sound output's currentBackend, which shares this namespace.
Backend& currentScreenBackend();
// A new frame reached the panel: counts it and hands it to the backend.
void pushFrame();

}  // namespace platform
