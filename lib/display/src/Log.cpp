#include "Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "display/ProcessState.h"

namespace display {

namespace {

constexpr size_t kLineCapacity = 1000;

struct LogState {
  std::string path;  // empty: no log
  bool started = false;  // the first line of the process starts the file anew
};

LogState& logState() {
  static LogState log;
  return log;
}

}  // namespace

void setLogPath(const std::string& path) { logState().path = path; }

void resetLog() { logState().started = false; }

void logLine(const char* format, ...) {
  if (logState().path.empty()) return;
  // Longer lines are cut to the buffer, which vsnprintf never overruns.
  char line[kLineCapacity];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  std::FILE* file = std::fopen(logState().path.c_str(), logState().started ? "a" : "w");
  logState().started = true;
  if (!file) return;
  std::fputs(line, file);
  std::fputc('\n', file);
  std::fclose(file);
}

}  // namespace display
