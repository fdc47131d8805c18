#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/text.h"
#include "platform/registry.h"
#include "platform/shell.h"

extern char** environ;

namespace platform {

namespace {

struct ShellState {
  std::vector<std::u16string> requests;
  bool opening = false;
  DWORD failure = 0;
};

ShellState& state() {
  static ShellState shell;
  return shell;
}

thread_local DWORD lastError = 0;

// How long the desktop's opener is given to say that nothing takes the file. It ends at once
// when it hands the file to a program of the desktop, but a plain opener waits for the browser
// it started: one still running then has found a program.
constexpr auto kVerdictTime = std::chrono::seconds(3);

// The opener's exit status once it ends, set by the thread that reaps it.
struct Verdict {
  std::mutex lock;
  std::condition_variable ended;
  std::optional<int> status;
};

// The opener's exit codes: 2 the file does not exist, 3 no program takes it, 4 the program
// failed.
DWORD errorOfStatus(int status) {
  if (!WIFEXITED(status)) return ERROR_NO_ASSOCIATION;
  switch (WEXITSTATUS(status)) {
    case 0: return 0;
    case 2: return static_cast<DWORD>(ERROR_FILE_NOT_FOUND);
    default: return ERROR_NO_ASSOCIATION;
  }
}

// Started without a shell, so nothing in the file is ever interpreted as a command. The child
// is reaped on a thread of its own, so a caller that stops waiting never waits for the desktop.
DWORD openWithDesktop(const std::u16string& file) {
  std::string argument = text::toUtf8(file);
  char program[] = "xdg-open";
  char* argv[] = {program, argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0)
    return ERROR_NO_ASSOCIATION;
  auto verdict = std::make_shared<Verdict>();
  std::thread([child, verdict] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const std::lock_guard<std::mutex> hold(verdict->lock);
    verdict->status = status;
    verdict->ended.notify_one();
  }).detach();
  std::unique_lock<std::mutex> hold(verdict->lock);
  if (!verdict->ended.wait_for(hold, kVerdictTime, [&] { return verdict->status.has_value(); }))
    return 0;
  return errorOfStatus(*verdict->status);
}

}  // namespace

const std::vector<std::u16string>& shellRequests() { return state().requests; }
void clearShellRequests() { state().requests.clear(); }
void setShellOpening(bool on) { state().opening = on; }
void setShellFailure(DWORD error) { state().failure = error; }

}  // namespace platform

BOOL ShellExecuteEx(SHELLEXECUTEINFO* info) {
  if (!info || !info->lpFile) {
    platform::lastError = static_cast<DWORD>(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto& shell = platform::state();
  shell.requests.push_back(info->lpFile);
  DWORD error = shell.failure;
  if (!error && shell.opening) error = platform::openWithDesktop(info->lpFile);
  if (error) {
    platform::lastError = error;
    return FALSE;
  }
  return TRUE;
}

DWORD GetLastError() { return platform::lastError; }
