#include "sdl_window_loss.h"

#include <SDL_syswm.h>

#include <atomic>

#include "platform/input.h"

namespace platform {

namespace {

// Xlib calls its error handler from whichever thread reads the reply, without context.
std::atomic<Window> g_watched{0};
std::atomic<bool> g_lost{false};
XErrorHandler g_previousHandler = nullptr;

// Requests on the watched window fail once it is gone; any other error is SDL's to handle.
int onXError(Display* display, XErrorEvent* error) {
  if (error->resourceid != 0 && error->resourceid == g_watched) {
    g_lost = true;
    return 0;
  }
  return g_previousHandler ? g_previousHandler(display, error) : 0;
}

// The X server went away (the session ended). Xlib's own handlers end the process on the spot,
// in the middle of the loop; returning from both instead leaves the connection marked dead, so
// that later requests fail at once and the program closes as it always does.
int onIoError(Display*) { return 0; }
void onDisplayLost(Display*, void*) { g_lost = true; }

// SDL may replace the X window behind an SDL window, as when a renderer needs another visual.
Window xWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

}  // namespace

WindowLossWatch::WindowLossWatch(SDL_Window* window) : m_window(window) {
  g_lost = false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  g_watched = info.info.x11.window;
  XSetIOErrorHandler(onIoError);
  XSetIOErrorExitHandler(info.info.x11.display, onDisplayLost, nullptr);
  // SDL puts its own handler back whenever it opens the display again.
  XErrorHandler previous = XSetErrorHandler(onXError);
  if (previous != onXError) g_previousHandler = previous;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

WindowLossWatch::~WindowLossWatch() {
  if (!g_watched) return;
  SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
  g_watched = 0;
}

void WindowLossWatch::take(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11) return;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type != DestroyNotify || g_lost) return;
  g_watched = xWindowOf(m_window);
  if (x.xdestroywindow.window == g_watched) g_lost = true;
}

bool WindowLossWatch::lost() const { return g_lost; }

void WindowLossWatch::closeProgramOnce() {
  if (!g_lost || m_closed) return;
  m_closed = true;
  injectClose();
}

}  // namespace platform
