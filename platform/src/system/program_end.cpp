#include "platform/program_end.h"

#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/notices.h"

namespace platform {

namespace {

// Negative: no limit asked, or it runs already.
std::atomic<int64_t> g_limitMilliseconds{-1};
// The process whose end began: a child forked afterwards, which runs a program of its own, has
// not begun its end.
std::atomic<pid_t> g_endBegunIn{0};

struct Saves {
  std::mutex mutex;
  std::condition_variable changed;
  int inProgress = 0;
  bool ending = false;
};

// Never destroyed: the process may be ended while its exit handlers run.
Saves& saves() {
  static Saves& kept = *new Saves;
  return kept;
}

}  // namespace

void limitProgramEnd(std::chrono::milliseconds limit) { g_limitMilliseconds = limit.count(); }

void programEndBegins() {
  g_endBegunIn = getpid();
  const int64_t limit = g_limitMilliseconds.exchange(-1);
  if (limit < 0) return;
  const int code = runExitCode();
  std::thread([limit, code] {
    std::this_thread::sleep_for(std::chrono::milliseconds(limit));
    endProcessKeepingSaves(code);
  }).detach();
}

bool programEndBegun() { return g_endBegunIn == getpid(); }

SaveInProgress::SaveInProgress() {
  std::unique_lock lock(saves().mutex);
  saves().changed.wait(lock, [] { return !saves().ending; });
  ++saves().inProgress;
}

SaveInProgress::~SaveInProgress() {
  std::lock_guard lock(saves().mutex);
  --saves().inProgress;
  saves().changed.notify_all();
}

void endProcessKeepingSaves(int exitCode) {
  std::unique_lock lock(saves().mutex);
  saves().ending = true;
  saves().changed.wait(lock, [] { return saves().inProgress == 0; });
  std::_Exit(exitCode);
}

}  // namespace platform
