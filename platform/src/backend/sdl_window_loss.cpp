#include "sdl_window_loss.h"

#include <SDL_syswm.h>

#include <atomic>

#include "platform/input.h"
#include "platform/window_system_loss.h"

namespace platform {

namespace {

// Xlib calls its error handler from whichever thread reads the reply, without context.
std::atomic<Window> g_watched{0};
Display* g_display = nullptr;  // SDL's connection; used only from SDL's thread
std::atomic<bool> g_windowGone{false};
XErrorHandler g_previousHandler = nullptr;

// Requests on the watched window fail once it is gone, and so do the requests SDL builds from
// the answers that failed: it asks for the window's parent without looking whether the answer
// came, and names whatever its variable held in the next request. Any other error is SDL's to
// handle.
int onXError(Display* display, XErrorEvent* error) {
  if (error->resourceid != 0 && error->resourceid == g_watched) {
    g_windowGone = true;
    return 0;
  }
  if (g_windowGone && error->error_code == BadWindow) return 0;
  return g_previousHandler ? g_previousHandler(display, error) : 0;
}

// The X server went away (the session ended). Xlib's own handlers end the process on the spot,
// in the middle of the loop; returning from both instead leaves the connection marked dead, so
// that later requests fail at once and the program closes as it always does. Xlib calls the
// first for every connection, also the one of a message box SDL shows from a child process.
int onIoError(Display*) {
  noteWindowSystemLost();
  return 0;
}
void onDisplayLost(Display*, void*) {}

// SDL may replace the X window behind an SDL window, as when a renderer needs another visual.
Window xWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

}  // namespace

WindowLossWatch::WindowLossWatch(SDL_Window* window) : m_window(window) {
  g_windowGone = false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  g_display = info.info.x11.display;
  g_watched = info.info.x11.window;
  watchWindowSystem();
  XSetIOErrorHandler(onIoError);
  XSetIOErrorExitHandler(g_display, onDisplayLost, nullptr);
  // SDL puts its own handler back whenever it opens the display again.
  XErrorHandler previous = XSetErrorHandler(onXError);
  if (previous != onXError) g_previousHandler = previous;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

WindowLossWatch::~WindowLossWatch() {
  if (!g_watched) return;
  SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
  g_watched = 0;
  g_display = nullptr;
}

void WindowLossWatch::take(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11) return;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type != DestroyNotify || g_windowGone) return;
  g_watched = xWindowOf(m_window);
  if (x.xdestroywindow.window == g_watched) g_windowGone = true;
}

bool WindowLossWatch::lost() const { return g_windowGone || windowSystemLost(); }

bool WindowLossWatch::intact() const {
  // A round trip reads the connection, which the loss handlers then mark.
  if (g_display && !lost()) XSync(g_display, False);
  return !lost();
}

void WindowLossWatch::closeProgramOnce() {
  if (!lost() || m_closed) return;
  m_closed = true;
  injectClose();
}

}  // namespace platform
