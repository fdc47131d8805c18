#pragma once
// Another X client may destroy the program's window (`xdotool windowclose`, a window manager
// killing it), or the X server itself may go (the session ends). Drawing into the window then
// fails with an X error, or the connection with an I/O error, which Xlib's default handlers
// answer by ending the process on the spot, with nothing saved.
#include <SDL.h>

namespace platform {

class WindowLossWatch {
 public:
  // Watches `window` and its X connection when SDL shows it through X11; elsewhere a loss is
  // never reported.
  explicit WindowLossWatch(SDL_Window* window);
  ~WindowLossWatch();
  WindowLossWatch(const WindowLossWatch&) = delete;
  WindowLossWatch& operator=(const WindowLossWatch&) = delete;

  // Notes the window's destruction among the desktop's events.
  void take(const SDL_Event& event);
  // The window is gone: nothing may be drawn into it any more, and SDL's video must be left
  // to the process's end, since closing the display reads the errors of requests that were on
  // their way to the window after SDL has put back Xlib's handler, which exits.
  bool lost() const;
  // Asks the X server (a round trip), so that a connection that died unnoticed is found: false
  // when the window or the connection is lost.
  bool intact() const;
  // The first time the window is found lost, the program is asked to close as if the user had
  // closed the window, so that it ends the way it always does.
  void closeProgramOnce();

 private:
  SDL_Window* m_window;
  bool m_closed = false;
};

}  // namespace platform
