#include "sdl_video_start.h"

#include <SDL.h>

#include <cstdlib>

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

}  // namespace

bool startSdlVideo() {
  EmptyComposeTable composeTable;
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace platform
