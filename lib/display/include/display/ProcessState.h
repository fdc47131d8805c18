#pragma once
// The library keeps process-wide records (detection, device model, processor kind, system
// bindings, LCD probes, timer and copy-routine choices, window hooks, the log's first line).
// Tests start from nothing with resetProcessState and keep the log out of the source tree.
#include <string>

namespace display {

// Where the log goes; nothing is logged until a path is set, or after an empty one.
void setLogPath(const std::string& path);
void resetProcessState();

}  // namespace display
