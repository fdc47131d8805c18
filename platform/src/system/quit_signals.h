#pragma once

namespace platform {

// Closes the program's window when a quit signal came since the last call.
void serveQuitSignals();

}  // namespace platform
