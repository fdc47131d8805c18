// The game takes the quit signals before any other code of its own runs, before the libraries'
// constructors and its own static objects: from the loader's hand-over on, a stop ends the game
// as a close does, with its exit code, instead of killing it by the signal.
#include "platform/quit_signals.h"

namespace {

void takeQuitSignals(int, char**, char**) { platform::closeOnQuitSignals(); }

}  // namespace

[[gnu::used, gnu::section(".preinit_array")]] void (*const g_takeQuitSignals)(int, char**, char**) =
    takeQuitSignals;
