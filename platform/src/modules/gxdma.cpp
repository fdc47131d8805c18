#include "../backend/backend.h"
#include "../display/screen_state.h"
#include "modules.h"
#include "platform/gxdma.h"

namespace platform::modules {

namespace {

int& busyPolls() {
  static int polls = 0;
  return polls;
}

BOOL transfer(int x, int y, int width, int height, bool toPanel) {
  auto& screen = display::screen();
  if (width <= 0 || height <= 0) return FALSE;
  screen.copyDram(x, y, width, height, toPanel);
  busyPolls() = screen.hardware.dmaBusyPolls;
  if (toPanel) pushFrame();
  return TRUE;
}

BOOL dramToVram(int x, int y, int width, int height) { return transfer(x, y, width, height, true); }
BOOL vramToDram(int x, int y, int width, int height) { return transfer(x, y, width, height, false); }

BOOL isDmaReady() {
  if (busyPolls() < 0) return FALSE;
  if (busyPolls() == 0) return TRUE;
  --busyPolls();
  return FALSE;
}

}  // namespace

Library gxdmaLibrary() {
  return {u"gxdma.dll",
          {entry(u"DmaDRAMtoVRAM", &dramToVram), entry(u"DmaVRAMtoDRAM", &vramToDram),
           entry(u"IsDMAReady", &isDmaReady)}};
}

void resetGxdma() { busyPolls() = 0; }

}  // namespace platform::modules
