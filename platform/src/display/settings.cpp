/*
 * Answers the screen-size metrics and display-orientation changes from the logical screen. A test
 * call only reports, while an applied call turns the screen, tells every window and pushes a
 * frame.
 */
#include "../backend/backend.h"
#include "../window/window_system.h"
#include "platform/display.h"
#include "screen_state.h"

namespace {

constexpr DWORD kOrientationOfTurn[4] = {DMDO_0, DMDO_90, DMDO_180, DMDO_270};

// Returns -1 for a value that is no single known orientation, which accepted() then refuses.
int turnOf(DWORD orientation) {
  for (int turn = 0; turn < 4; ++turn)
    if (kOrientationOfTurn[turn] == orientation) return turn;
  return -1;
}

bool accepted(int turn) {
  // Turn 0 is always allowed; other turns only when the hardware's rotations mask has their bit.
  return turn == 0 ||
         (turn > 0 && (platform::display::screen().hardware.rotations & kOrientationOfTurn[turn]));
}

void tellEveryWindow() {
  for (auto& window : platform::windows::windowSystem().windows)
    PostMessageW(platform::windows::handleOf(*window), WM_SETTINGCHANGE, 0, 0);
}

LONG answer(DEVMODEW* mode) {
  auto& screen = platform::display::screen();
  if (mode->dmFields & DM_DISPLAYQUERYORIENTATION)
    mode->dmDisplayQueryOrientation = screen.hardware.rotations & (DMDO_90 | DMDO_180 | DMDO_270);
  if (mode->dmFields & DM_DISPLAYORIENTATION)
    mode->dmDisplayOrientation = kOrientationOfTurn[screen.displayTurn];
  return DISP_CHANGE_SUCCESSFUL;
}

LONG turnScreen(const DEVMODEW* mode) {
  if (!(mode->dmFields & DM_DISPLAYORIENTATION)) return DISP_CHANGE_BADMODE;
  int turn = turnOf(mode->dmDisplayOrientation);
  if (!accepted(turn)) return DISP_CHANGE_BADMODE;
  // Windows learn of the change by posted message, so they see the new sides only after the turn
  // is set.
  platform::display::screen().displayTurn = turn;
  tellEveryWindow();
  platform::pushFrame();
  return DISP_CHANGE_SUCCESSFUL;
}

}  // namespace

int GetSystemMetrics(int index) {
  auto& screen = platform::display::screen();
  if (index == SM_CXSCREEN) return screen.logicalWidth();
  if (index == SM_CYSCREEN) return screen.logicalHeight();
  // Any other metric is 0.
  return 0;
}

LONG ChangeDisplaySettingsEx(LPCWSTR, DEVMODEW* mode, HWND, DWORD flags, LPVOID) {
  if (!mode || mode->dmSize < sizeof(DEVMODEW)) return DISP_CHANGE_BADPARAM;
  // CDS_TEST changes nothing; it only fills the requested fields of `mode`.
  if (flags == CDS_TEST) return answer(mode);
  if (flags == 0 || flags == CDS_RESET) return turnScreen(mode);
  return DISP_CHANGE_BADFLAGS;
}
