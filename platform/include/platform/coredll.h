#pragma once
// Exports of "coredll.dll" that callers look up by name.
#include "platform/display.h"

using AllKeysProc = BOOL (*)(BOOL all);  // returns the previous setting
using SetKModeProc = BOOL (*)(BOOL kernel);  // returns the previous mode
using ChangeDisplaySettingsExProc = LONG (*)(LPCWSTR deviceName, DEVMODEW* mode, HWND window,
                                             DWORD flags, LPVOID parameter);

namespace platform {
// Whether every key now reaches the program (AllKeys).
bool allKeysOn();
}  // namespace platform
