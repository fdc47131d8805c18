/*
 * Keeps the single screen state, built lazily from the current device and rebuilt on demand, and
 * maps between the logical screen and panel memory. The memory's sides are the upright sides,
 * swapped when the panel lies on its side. logicalGrid turns the view's turn into an origin and
 * two byte steps, which copies and comparisons then walk.
 */
#include "screen_state.h"

#include <algorithm>
#include <cstring>

#include "platform/screen.h"

namespace platform::display {

namespace {

std::unique_ptr<ScreenState>& screenSlot() {
  static std::unique_ptr<ScreenState> state;
  return state;
}

int pitchOf(const DisplayHardware& hardware, int memoryWidth) {
  // A profile pitch of 0 or less means the rows are packed tight, at two bytes a pixel.
  return hardware.panelPitch > 0 ? hardware.panelPitch : memoryWidth * 2;
}

}  // namespace

MemoryPlace memoryPlace(int turn, int x, int y, int memoryWidth, int memoryHeight) {
  switch (turn) {
    // For example, with memory 240 wide, view pixel (0, 0) lands at column 239, row 0, and (5, 0)
    // lands at column 239, row 5.
    case 1: return {memoryWidth - 1 - y, x};
    case 2: return {memoryWidth - 1 - x, memoryHeight - 1 - y};
    case 3: return {y, memoryHeight - 1 - x};
    default: return {x, y};
  }
}

ScreenState::ScreenState(const DeviceProfile& profile)
    : uprightWidth(profile.screenWidth),
      uprightHeight(profile.screenHeight),
      memoryWidth(profile.display.panelOrientation % 2 ? profile.screenHeight : profile.screenWidth),
      memoryHeight(profile.display.panelOrientation % 2 ? profile.screenWidth
                                                          : profile.screenHeight),
      pitch(pitchOf(profile.display, memoryWidth)),
      panelTurn(profile.display.panelOrientation & 3),
      hardware(profile.display),
      memory(profile.display,
             static_cast<size_t>(profile.display.pixelOffset) +
                 static_cast<size_t>(pitch) * memoryHeight,
             static_cast<size_t>(pitch) * memoryHeight) {}

uint16_t* ScreenState::memoryPixel(uint8_t* base, int column, int row) const {
  return reinterpret_cast<uint16_t*>(base + static_cast<ptrdiff_t>(row) * pitch + column * 2);
}

PixelGrid ScreenState::logicalGrid() const {
  // A turn maps the view affinely onto memory: three corners give the origin and both steps.
  auto at = [this](int x, int y) {
    MemoryPlace place = memoryPlace(viewTurn(displayTurn), x, y, memoryWidth, memoryHeight);
    return reinterpret_cast<uint8_t*>(memoryPixel(pixels(), place.column, place.row));
  };
  uint8_t* origin = at(0, 0);
  // For turn 1, the column step is one pitch and the row step is -2 bytes, since view y moves one
  // column left.
  return {origin, at(1, 0) - origin, at(0, 1) - origin};
}

void ScreenState::copyDram(int x, int y, int width, int height, bool toPanel) {
  // The rectangle is clipped to memory; nothing is copied when it falls wholly outside.
  int left = std::max(x, 0), top = std::max(y, 0);
  int right = std::min(x + width, memoryWidth), bottom = std::min(y + height, memoryHeight);
  for (int row = top; row < bottom; ++row) {
    uint16_t* panelRow = memoryPixel(pixels(), left, row);
    uint16_t* dramRow = memoryPixel(dram(), left, row);
    size_t bytes = static_cast<size_t>(std::max(right - left, 0)) * 2;
    std::memmove(toPanel ? panelRow : dramRow, toPanel ? dramRow : panelRow, bytes);
  }
}

ScreenState& screen() {
  if (!screenSlot()) rebuildScreen();
  return *screenSlot();
}

void rebuildScreen() {
  // The old state is destroyed before the new one is built, so the two never exist at once.
  screenSlot().reset();
  screenSlot() = std::make_unique<ScreenState>(currentDevice());
}

}  // namespace platform::display
