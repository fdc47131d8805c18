#include "platform/program_end.h"

#include <atomic>
#include <cstdlib>
#include <thread>

#include "platform/notices.h"

namespace platform {

namespace {

// Negative: no limit asked, or it runs already.
std::atomic<int64_t> g_limitMilliseconds{-1};

}  // namespace

void limitProgramEnd(std::chrono::milliseconds limit) { g_limitMilliseconds = limit.count(); }

void programEndBegins() {
  const int64_t limit = g_limitMilliseconds.exchange(-1);
  if (limit < 0) return;
  // Read here, on the program's thread: the notices are not for other threads.
  const int code = runExitCode();
  // Nothing buffered is flushed: a stream the end waits on could hold the flush as well.
  std::thread([limit, code] {
    std::this_thread::sleep_for(std::chrono::milliseconds(limit));
    std::_Exit(code);
  }).detach();
}

}  // namespace platform
