/*
 * Emulates a DMA engine that copies rectangles between the memory buffer and the panel. Each
 * transfer is done at once by copyDram, after which isDmaReady reports busy for the number of
 * polls the hardware profile sets and then reports ready. The busyPolls counter is shared by all
 * three exports, and resetGxdma sets it back to zero. A transfer toward the panel also pushes a
 * frame.
 */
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

// A transfer is refused when any part of the rectangle lies outside the memory area or when it is
// empty.
BOOL transfer(int x, int y, int width, int height, bool toPanel) {
  auto& screen = display::screen();
  // The engine moves whole rectangles of the panel; one that leaves it is refused.
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > screen.memoryWidth ||
      y + height > screen.memoryHeight)
    return FALSE;
  screen.copyDram(x, y, width, height, toPanel);
  // With dmaBusyPolls of 2, the next two isDmaReady calls return FALSE and the third returns TRUE.
  busyPolls() = screen.hardware.dmaBusyPolls;
  if (toPanel) pushFrame();
  return TRUE;
}

BOOL dramToVram(int x, int y, int width, int height) { return transfer(x, y, width, height, true); }
BOOL vramToDram(int x, int y, int width, int height) { return transfer(x, y, width, height, false); }

BOOL isDmaReady() {
  // A negative count is never decremented, so the engine then never reports ready.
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
