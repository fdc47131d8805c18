#pragma once
// ShellExecuteEx: documents and web addresses handed to the desktop. Every request is recorded;
// while opening is on (the real run: the SDL backend turns it on, the headless one off) the
// file is given to the desktop's opener, "xdg-open", started directly with the file as its one
// argument, and the call fails as the opener does when it ends within a few seconds (none, or
// nothing that takes the file: ERROR_NO_ASSOCIATION; a missing file: ERROR_FILE_NOT_FOUND); an
// opener still running then has started a program for the file. Tests may script a failure
// instead.
#include <string>
#include <vector>

#include "platform/window.h"

inline constexpr DWORD SEE_MASK_FLAG_NO_UI = 0x00000400;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr DWORD ERROR_NO_ASSOCIATION = 1155;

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
};

// FALSE with the reason in GetLastError when the file cannot be opened.
BOOL ShellExecuteEx(SHELLEXECUTEINFO* info);
// The reason of the calling thread's last failed ShellExecuteEx.
DWORD GetLastError();

namespace platform {

// Files handed to ShellExecuteEx, oldest first, whether opened or not.
const std::vector<std::u16string>& shellRequests();
void clearShellRequests();
void setShellOpening(bool on);
// Every later request fails with `error` (0: they succeed again). Requests are still recorded.
void setShellFailure(DWORD error);

}  // namespace platform
