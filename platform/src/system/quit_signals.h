#pragma once

namespace platform {

// Closes the program's window when a quit signal came since the last call.
void serveQuitSignals();
// A quit signal came that serveQuitSignals has not served yet.
bool quitSignalPending();

// While a box waits for the user, no loop serves the signals: for as long as this lives, a quit
// signal (also one that came before) ends the program at once, with a failure's exit code, as
// the box reports a failure.
class QuitSignalsEndAtOnce {
 public:
  QuitSignalsEndAtOnce();
  ~QuitSignalsEndAtOnce();
  QuitSignalsEndAtOnce(const QuitSignalsEndAtOnce&) = delete;
  QuitSignalsEndAtOnce& operator=(const QuitSignalsEndAtOnce&) = delete;
};

}  // namespace platform
