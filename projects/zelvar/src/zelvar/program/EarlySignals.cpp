// The game sets its signals before any other code of its own runs, before the libraries'
// constructors and its own static objects: from the loader's hand-over on, a stop ends the game
// as a close does, with its exit code, instead of killing it by the signal, and a write into a
// pipe or socket whose reader is gone (standard error, the display's connection) only fails.
// SDL, started later, leaves handlers it finds in place.
#include "platform/broken_pipes.h"
#include "platform/quit_signals.h"

namespace {

void setSignals(int, char**, char**) {
  platform::ignoreBrokenPipes();
  platform::closeOnQuitSignals();
}

}  // namespace

[[gnu::used, gnu::section(".preinit_array")]] void (*const g_setSignals)(int, char**, char**) =
    setSignals;
