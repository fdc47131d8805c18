#pragma once
// The one panel: its memory (in the device memory), the memory buffer that GX and the DMA copy
// from on devices that have one, and the display orientation that turns the logical screen.
#include <cstdint>
#include <memory>
#include <vector>

#include "../hardware/device_memory.h"
#include "pixel_grid.h"
#include "platform/device.h"

namespace platform::display {

struct MemoryPlace {
  int column;
  int row;
};

// Where pixel (x, y) of a view turned `turn` quarter turns against the memory lies in memory
// of the given sides. Turn 1 puts the view's x down the memory rows and its y leftwards.
MemoryPlace memoryPlace(int turn, int x, int y, int memoryWidth, int memoryHeight);

class ScreenState {
 public:
  explicit ScreenState(const DeviceProfile& profile);

  int uprightWidth;
  int uprightHeight;
  int memoryWidth;
  int memoryHeight;
  int pitch;
  int panelTurn;
  int displayTurn = 0;  // quarter turns of the logical screen (DMDO_90 is 1)
  const DisplayHardware hardware;
  hardware::DeviceMemory memory;
  // A pointer into the panel's memory reached the program (kept for good: nothing gives it back).
  bool handedOut = false;

  uint8_t* pixels() const { return memory.frame() + hardware.pixelOffset; }
  uint8_t* dram() const { return memory.dram(); }
  // Turn of the logical screen against the memory at a display turn.
  int viewTurn(int atDisplayTurn) const { return ((panelTurn - atDisplayTurn) % 4 + 4) % 4; }
  int logicalWidth() const { return displayTurn % 2 ? uprightHeight : uprightWidth; }
  int logicalHeight() const { return displayTurn % 2 ? uprightWidth : uprightHeight; }
  uint16_t* memoryPixel(uint8_t* base, int column, int row) const;
  uint16_t* logicalPixel(int x, int y) const { return logicalGrid().pixel(x, y); }
  // The logical screen as it lies in the panel memory now.
  PixelGrid logicalGrid() const;
  // Copies a memory-layout rectangle of the DRAM buffer (or back) onto the panel.
  void copyDram(int x, int y, int width, int height, bool toPanel);
};

ScreenState& screen();
void rebuildScreen();

}  // namespace platform::display
