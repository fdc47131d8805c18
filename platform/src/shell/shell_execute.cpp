#include "opener_process.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/threads.h"
#include "platform/time.h"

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

// How long, on the clock, the desktop's opener is given to say that nothing takes the file. It
// ends at once when it hands the file to a program of the desktop, but a plain opener waits for
// the browser it started: one still running then has found a program.
constexpr ULONGLONG kVerdictMs = 3000;
// How often the clock is read while the opener has not ended.
constexpr DWORD kClockReadMs = 20;

// The opener's exit codes: 2 the file does not exist, 3 no program takes it, 4 the program
// failed; a signal's end is no success either.
DWORD errorOfExitCode(DWORD code) {
  switch (code) {
    case 0: return 0;
    case 2: return static_cast<DWORD>(ERROR_FILE_NOT_FOUND);
    default: return ERROR_NO_ASSOCIATION;
  }
}

DWORD awaitVerdict(HANDLE opener) {
  const ULONGLONG start = GetTickCount();
  while (WaitForSingleObject(opener, kClockReadMs) == WAIT_TIMEOUT)
    if (GetTickCount() - start >= kVerdictMs) return 0;
  DWORD code = 0;
  GetExitCodeProcess(opener, &code);
  return errorOfExitCode(code);
}

// Hands the file to the desktop's opener, which `info` receives when asked for it.
DWORD openWithDesktop(SHELLEXECUTEINFO& info) {
  const HANDLE opener = startOpener(info.lpFile);
  if (!opener) return ERROR_NO_ASSOCIATION;
  if (info.fMask & SEE_MASK_NOCLOSEPROCESS) {
    info.hProcess = opener;
    return 0;
  }
  const DWORD error = awaitVerdict(opener);
  CloseHandle(opener);
  return error;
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
  info->hProcess = nullptr;
  DWORD error = shell.failure;
  if (!error && shell.opening) error = platform::openWithDesktop(*info);
  if (error) {
    platform::lastError = error;
    return FALSE;
  }
  return TRUE;
}

DWORD GetLastError() { return platform::lastError; }
