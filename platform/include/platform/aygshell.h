#pragma once
// "aygshell.dll": the shell's full-screen and input-method calls.
#include "platform/window.h"

inline constexpr DWORD SHFS_SHOWTASKBAR = 0x01;
inline constexpr DWORD SHFS_HIDETASKBAR = 0x02;
inline constexpr DWORD SHFS_SHOWSIPBUTTON = 0x04;
inline constexpr DWORD SHFS_HIDESIPBUTTON = 0x08;
inline constexpr DWORD SHFS_SHOWSTARTICON = 0x10;
inline constexpr DWORD SHFS_HIDESTARTICON = 0x20;

using SHFullScreenProc = BOOL (*)(HWND window, DWORD state);
using SHSetImeModeProc = LONG (*)(HWND window, DWORD mode);

namespace platform {
// The last mode SHSetImeMode set (-1 before any).
long lastImeMode();
}  // namespace platform
