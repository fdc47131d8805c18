#pragma once
// The library's log file: one line per call, the file opened and closed each time.

namespace display {

void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
void resetLog();

}  // namespace display
