#pragma once
// Asked to end from outside (SIGTERM, Ctrl+C in the terminal, SIGHUP when the terminal or the
// session goes), the program closes as when the user closes its window: through its message
// loop, saving what a close saves, with its usual exit code.
#include <chrono>

namespace platform {

// How long after a quit signal the program's end must have begun (its own limit then takes
// over) before the process ends without it, on the platform's clock. A close served by the loop
// takes about a second on a very busy machine: the bound leaves it three times that.
inline constexpr std::chrono::milliseconds kStopBound{3000};

// From now on those signals close the program's window, once it has one; the same signal a
// second time ends the program at once, as it would have by default. A signal ignored when this
// is called (as nohup leaves SIGHUP) stays ignored. Whatever the program's thread waits for,
// even before the window is there, the process ends within kStopBound of the signal with the
// run's exit code, a save in progress finished first and none begun after.
void closeOnQuitSignals();

// A quit signal, or a close of the program's window, came that the message loop has not served
// yet. Work that keeps the loop from running for long (decoding the game's data at start) gives
// up when it sees one, so that the program closes without waiting for it.
bool quitSignalPending();

}  // namespace platform
