#pragma once
// ShellExecuteEx: documents and web addresses handed to the desktop. Every request is recorded;
// while opening is on (the real run: the SDL backend turns it on, the headless one off) the
// file is given to the desktop's opener, "xdg-open", started directly with the file as its one
// argument. Without SEE_MASK_NOCLOSEPROCESS the call fails as the opener does when it ends
// within three seconds of the clock (none, or nothing that takes the file:
// ERROR_NO_ASSOCIATION; a missing file: ERROR_FILE_NOT_FOUND); an opener still running then has
// started a program for the file. With it the call returns at once, handing the opener over in
// hProcess (null when nothing was started) for the caller to follow and close. Tests may script
// a failure instead.
#include <string>
#include <vector>

#include "platform/window.h"

inline constexpr DWORD SEE_MASK_NOCLOSEPROCESS = 0x00000040;
inline constexpr DWORD SEE_MASK_FLAG_NO_UI = 0x00000400;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr DWORD ERROR_NO_ASSOCIATION = 1155;
inline constexpr DWORD STILL_ACTIVE = 259;

struct SHELLEXECUTEINFO {
  DWORD cbSize;
  DWORD fMask;
  HWND hwnd;
  LPCWSTR lpVerb;
  LPCWSTR lpFile;
  LPCWSTR lpParameters;
  LPCWSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
  HANDLE hProcess;
};

// FALSE with the reason in GetLastError when the file cannot be opened.
BOOL ShellExecuteEx(SHELLEXECUTEINFO* info);
// The reason of the calling thread's last failed ShellExecuteEx.
DWORD GetLastError();
// The exit code of an opener handed over by ShellExecuteEx, STILL_ACTIVE while it runs; one that
// a signal ended gives 128 and the signal's number. WaitForSingleObject waits for its end.
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);

namespace platform {

// Files handed to ShellExecuteEx, oldest first, whether opened or not.
const std::vector<std::u16string>& shellRequests();
void clearShellRequests();
void setShellOpening(bool on);
// Every later request fails with `error` (0: they succeed again). Requests are still recorded.
void setShellFailure(DWORD error);

}  // namespace platform
