#pragma once
// What the window system needs from whatever stands for the device's screen and buttons.
#include <cstddef>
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
  // Waits until `deadline` (a tick count), input, or the backend's own next turn in pumpEvents,
  // whichever comes first; false at once when no input can be waited for, as without a window.
  virtual bool waitWhileIdle(uint64_t /*deadline*/) { return false; }
  // Takes a close of the program's window that the user asked for and the loop has not seen,
  // leaving all other input queued: work that keeps the loop from running looks for one. False
  // when there is none, when asked from a thread the window system does not serve or too soon
  // after the last look.
  virtual bool takeCloseRequest() { return false; }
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

struct ScreenSize {
  int width;
  int height;
};
// The logical screen's sides.
ScreenSize logicalScreenSize();
// Brings RGB565 rows `pitch` bytes apart up to the logical screen, copying from the first row
// that differs from what they hold, or all of them when what they hold is `unknown`; false when
// they held the picture already.
bool refreshScreenRows(uint8_t* rows, ptrdiff_t pitch, bool unknown);

// The program was handed a pointer into the panel's memory: it may write frames there without
// ever pushing one.
bool panelWrittenDirectly();

// Named apart from the sound output's currentBackend, which shares this namespace.
Backend& currentScreenBackend();
// A new frame reached the panel: counts it and hands it to the backend.
void pushFrame();

}  // namespace platform
