// GX over the panel: the view is always the upright screen, whatever the display orientation.
#include <optional>

#include "../backend/backend.h"
#include "../display/screen_state.h"
#include "modules.h"
#include "platform/display.h"
#include "platform/gx.h"

namespace platform::modules {

namespace {

// Shared by every GX export. A missing viewport means endDraw copies the whole upright height;
// closeDisplay and resetGx return every field to these defaults.
struct GxState {
  bool open = false;
  bool drawing = false;
  bool suspended = false;
  std::optional<std::pair<DWORD, DWORD>> viewport;  // first line, line count
};

GxState& state() {
  static GxState gx;
  return gx;
}

// With a DRAM buffer, programs draw off-panel and endDraw copies the result to the panel pixels;
// without one they draw on the panel memory directly.
uint8_t* drawBase() {
  auto& screen = display::screen();
  return screen.hardware.dramBuffer ? screen.dram() : screen.pixels();
}

// Maps upright coordinates through the panel turn to a memory column and row, so neighbouring
// upright pixels need not be neighbours in `base`.
uint8_t* uprightPixel(uint8_t* base, int x, int y) {
  auto& screen = display::screen();
  auto place = display::memoryPlace(screen.panelTurn, x, y, screen.memoryWidth, screen.memoryHeight);
  return reinterpret_cast<uint8_t*>(screen.memoryPixel(base, place.column, place.row));
}

// Moves the viewport's lines of the upright screen from the memory buffer to the panel.
void copyViewport() {
  auto& screen = display::screen();
  // Clamps the viewport to the screen: with a height of 320 and a viewport of {300, 50}, first is
  // 300 and end is min(350, 320) = 320, so 20 lines move. A first line past the bottom copies
  // nothing.
  int first = 0, end = screen.uprightHeight;
  if (state().viewport) {
    first = std::min<int>(state().viewport->first, end);
    end = std::min<int>(first + static_cast<int>(state().viewport->second), end);
  }
  // Each pixel moves as 16 bits, the 565 format that displayProperties reports.
  for (int y = first; y < end; ++y)
    for (int x = 0; x < screen.uprightWidth; ++x)
      *reinterpret_cast<uint16_t*>(uprightPixel(screen.pixels(), x, y)) =
          *reinterpret_cast<uint16_t*>(uprightPixel(screen.dram(), x, y));
}

int openDisplay(HWND window, DWORD) {
  // Only one open display at a time; a second open fails until closeDisplay.
  if (state().open || !IsWindow(window)) return 0;
  state().open = true;
  return 1;
}

int closeDisplay() {
  if (!state().open) return 0;
  // Also clears suspension and the viewport, not only the open flag.
  state() = {};
  return 1;
}

void* beginDraw() {
  if (!state().open || state().suspended) return nullptr;
  state().drawing = true;
  // A program may keep drawing through the pointer after GXEndDraw.
  if (!display::screen().hardware.dramBuffer) display::screen().handedOut = true;
  // The upright origin, which need not be the buffer's first byte when the panel is turned.
  return uprightPixel(drawBase(), 0, 0);
}

int endDraw() {
  if (!state().drawing) return 0;
  state().drawing = false;
  // Only the DRAM path needs a copy, because otherwise the program already drew on the panel; the
  // frame is pushed in both cases.
  if (display::screen().hardware.dramBuffer) copyViewport();
  pushFrame();
  return 1;
}

GXDisplayProperties displayProperties() {
  auto& screen = display::screen();
  auto* origin = uprightPixel(drawBase(), 0, 0);
  // The pitches are byte distances between neighbouring upright pixels, so they follow the turn
  // and can be negative. Odd panelTurn values add the landscape flag.
  return {static_cast<DWORD>(screen.uprightWidth), static_cast<DWORD>(screen.uprightHeight),
          static_cast<long>(uprightPixel(drawBase(), 1, 0) - origin),
          static_cast<long>(uprightPixel(drawBase(), 0, 1) - origin), screen.hardware.bitsPerPixel,
          kfDirect565 | (screen.panelTurn % 2 ? kfLandscape : 0)};
}

// The same eight key codes are returned whatever the argument.
GXKeyList defaultKeys(int) { return {0x26, 0x28, 0x25, 0x27, 0xC1, 0xC2, 0xC3, 0xC4}; }

int succeed() { return 1; }

int suspend() {
  state().suspended = true;
  return 1;
}

int resume() {
  state().suspended = false;
  return 1;
}

// Only the top line and line count are kept; endDraw's copy is the one place they take effect.
int setViewport(DWORD top, DWORD height, DWORD, DWORD) {
  state().viewport = {top, height};
  return 1;
}

int isDisplayDramBuffer() { return display::screen().hardware.dramBuffer ? 1 : 0; }

}  // namespace

Library gxLibrary() {
  return {u"gx.dll",
          {entry(gx::kOpenDisplay, &openDisplay), entry(gx::kCloseDisplay, &closeDisplay),
           entry(gx::kBeginDraw, &beginDraw), entry(gx::kEndDraw, &endDraw),
           entry(gx::kOpenInput, &succeed), entry(gx::kCloseInput, &succeed),
           entry(gx::kGetDisplayProperties, &displayProperties),
           entry(gx::kGetDefaultKeys, &defaultKeys), entry(gx::kSuspend, &suspend),
           entry(gx::kResume, &resume), entry(gx::kSetViewport, &setViewport),
           entry(gx::kIsDisplayDRAMBuffer, &isDisplayDramBuffer)}};
}

void resetGx() { state() = {}; }

}  // namespace platform::modules
