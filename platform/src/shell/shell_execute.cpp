#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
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

// Started without a shell, so nothing in the file is ever interpreted as a command. The child
// is reaped on a thread of its own: the caller never waits for the desktop.
DWORD openWithDesktop(const std::u16string& file) {
  std::string argument = text::toUtf8(file);
  char program[] = "xdg-open";
  char* argv[] = {program, argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0)
    return ERROR_NO_ASSOCIATION;
  std::thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return 0;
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
