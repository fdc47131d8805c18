#pragma once
// What a program tells the user or the debugger, and how it ends itself. Message boxes and
// debug lines are recorded, never shown in a way that blocks; ending the process goes through a
// replaceable hook so that tests survive it.
#include <functional>
#include <string>
#include <vector>

#include "platform/window.h"

inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_ICONSTOP = 0x10;
inline constexpr int IDOK = 1;

// Answers IDOK at once.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
void OutputDebugStringW(LPCWSTR text);
HANDLE GetCurrentProcess();
BOOL TerminateProcess(HANDLE process, UINT exitCode);

namespace platform {

struct MessageBoxRecord {
  std::u16string text;
  std::u16string caption;
  UINT type;
};

const std::vector<MessageBoxRecord>& messageBoxes();
// Debug output since the last clear; also echoed to standard error unless silenced.
const std::u16string& debugOutput();
void clearNotices();
void setDebugEcho(bool on);

// Called by TerminateProcess of the current process; the default ends the process at once.
using TerminateHook = std::function<void(UINT exitCode)>;
TerminateHook setTerminateHook(TerminateHook hook);

}  // namespace platform
