#pragma once
// The desktop's opener as a kernel object: signalled once it has ended, with its exit code read
// by GetExitCodeProcess.
#include <string>

#include "platform/wintypes.h"

namespace platform {

// Starts "xdg-open" with `file` as its one argument; null when it cannot be started.
HANDLE startOpener(const std::u16string& file);

}  // namespace platform
