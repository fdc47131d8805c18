#pragma once
#include "platform/quit_signals.h"

namespace platform {

// Closes the program's window when a quit signal came since the last call.
void serveQuitSignals();

// While a box waits for the user, no loop serves the signals: for as long as this lives, a quit
// signal (also one that came before) ends the program at once with `exitCode`: a failure's when
// the box reports one, 0 when it only warns, as a normal close would.
class QuitSignalsEndAtOnce {
 public:
  explicit QuitSignalsEndAtOnce(int exitCode);
  ~QuitSignalsEndAtOnce();
  QuitSignalsEndAtOnce(const QuitSignalsEndAtOnce&) = delete;
  QuitSignalsEndAtOnce& operator=(const QuitSignalsEndAtOnce&) = delete;
};

}  // namespace platform
