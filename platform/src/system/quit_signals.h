#pragma once

namespace platform {

// Closes the program's window when a quit signal came since the last call.
void serveQuitSignals();
// A quit signal came that serveQuitSignals has not served yet.
bool quitSignalPending();

}  // namespace platform
