/*
 * Plays aygshell.dll. SHFullScreen hides or shows the window found by its taskbar class name, and
 * SHSetImeMode only stores the mode. lastImeMode reports that mode, which is -1 before any call
 * and after resetShell.
 */
#include "modules.h"
#include "platform/aygshell.h"

namespace platform {

namespace {

long& imeMode() {
  static long mode = -1;
  return mode;
}

}  // namespace

long lastImeMode() { return imeMode(); }

namespace modules {

namespace {

BOOL fullScreen(HWND window, DWORD state) {
  if (!IsWindow(window)) return FALSE;
  HWND taskBar = FindWindowW(u"HHTaskBar", nullptr);
  // When both flags are given, the taskbar is hidden and then shown, so it ends up visible.
  if (state & SHFS_HIDETASKBAR) ShowWindow(taskBar, SW_HIDE);
  if (state & SHFS_SHOWTASKBAR) ShowWindow(taskBar, SW_SHOW);
  return TRUE;
}

LONG setImeMode(HWND, DWORD mode) {
  imeMode() = static_cast<long>(mode);
  return 0;
}

}  // namespace

Library aygshellLibrary() {
  return {u"aygshell.dll",
          {entry(u"SHFullScreen", &fullScreen), entry(u"SHSetImeMode", &setImeMode)}};
}

void resetShell() { imeMode() = -1; }

}  // namespace modules

}  // namespace platform
