#pragma once
// Asked to end from outside (SIGTERM, Ctrl+C in the terminal, SIGHUP when the terminal or the
// session goes), the program closes as when the user closes its window: through its message
// loop, saving what a close saves, with its usual exit code.
namespace platform {

// From now on those signals close the program's window, once it has one; the same signal a
// second time ends the program at once, as it would have by default. A signal ignored when this
// is called (as nohup leaves SIGHUP) stays ignored.
void closeOnQuitSignals();

// A quit signal, or a close of the program's window, came that the message loop has not served
// yet. Work that keeps the loop from running for long (decoding the game's data at start) gives
// up when it sees one, so that the program closes without waiting for it.
bool quitSignalPending();

}  // namespace platform
