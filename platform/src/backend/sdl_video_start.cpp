#include "sdl_video_start.h"

#include "wayland_complaints_once.h"

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/broken_pipes.h"
#include "platform/time.h"

namespace platform {

namespace {

constexpr const char* kComposeFile = "XCOMPOSEFILE";

// Under X11, SDL opens an input method as its video starts, which reads and compiles the
// locale's whole compose table: tens of milliseconds of a start that should take a few. The
// program takes keys, never composed text, so an empty table is named for that moment. A table
// the user named is kept, and the name is gone again before any child process could inherit it.
class EmptyComposeTable {
 public:
  EmptyComposeTable() : m_named(!std::getenv(kComposeFile)) {
    if (m_named) setenv(kComposeFile, "/dev/null", 0);
  }
  ~EmptyComposeTable() {
    if (m_named) unsetenv(kComposeFile);
  }
  EmptyComposeTable(const EmptyComposeTable&) = delete;
  EmptyComposeTable& operator=(const EmptyComposeTable&) = delete;

 private:
  bool m_named;
};

// Drivers that show nothing. SDL falls back to one of them when no display answers, which would
// leave the program running with no window at all; they count only when the user named them.
bool showsNothing(const char* driver) {
  return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

bool namedByUser(const char* driver) {
  const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return named && std::strstr(named, driver);
}

bool startOnce() {
  EmptyComposeTable composeTable;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && showsNothing(driver) && !namedByUser(driver)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

// An X server refuses connections for a moment while it resets after its last client left (as
// Xvfb does by default), so a refusal is tried again for a while; a short while, so that a user
// with no server at all hears of it within a second. A refusal may itself take that long on a
// busy machine, so it is tried a few times whatever the time.
constexpr std::chrono::microseconds kPatience = std::chrono::seconds(1);
constexpr int kLeastTries = 3;
constexpr std::chrono::milliseconds kPause{100};

}  // namespace

bool startSdlVideo() {
  // The X client library writes on its connection unguarded: a display that drops it (as one
  // does while it resets) would otherwise end the program by SIGPIPE, whichever program starts
  // the display.
  ignoreBrokenPipes();
  WaylandComplaintsOnce complaints;
  Clock& clock = currentClock();
  const uint64_t givingUp = clock.elapsedMicroseconds() + kPatience.count();
  for (int tries = 1; !startOnce(); ++tries) {
    if (tries >= kLeastTries && clock.elapsedMicroseconds() >= givingUp) return false;
    clock.sleep(static_cast<uint32_t>(kPause.count()));
  }
  return true;
}

}  // namespace platform

#if defined(__SANITIZE_ADDRESS__)
// The session-bus library that SDL's video start loads keeps a buffer for the life of the
// process, which the leak checker would report at the exit of a start that found no display.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
