/*
 * Keeps the screen backend in use and switches between the headless and SDL ones, resetting
 * windows, input, the screen and the modules' state each time. Frames pushed to the panel are
 * counted here and handed to the backend. Captures copy the logical screen as RGB565 through
 * refreshScreenRows, which copies only from the first row that changed.
 */
#include <memory>

#include "../display/screen_state.h"
#include "../input/input_state.h"
#include "../modules/modules.h"
#include "backend.h"
#include "backends.h"
#include "platform/backend.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "platform/window.h"

namespace platform {

namespace {

std::unique_ptr<Backend>& backendSlot() {
  static std::unique_ptr<Backend> backend;
  return backend;
}

uint64_t& frameCount() {
  static uint64_t frames = 0;
  return frames;
}

}  // namespace

Backend& currentScreenBackend() {
  // Without an earlier choice, the headless backend is created on first use.
  if (!backendSlot()) backendSlot() = makeHeadlessBackend();
  return *backendSlot();
}

void pushFrame() {
  ++frameCount();
  currentScreenBackend().presentFrame();
}

uint64_t pushedFrames() { return frameCount(); }

void useHeadlessBackend() {
  resetDisplayDevice();
  backendSlot() = makeHeadlessBackend();
  setShellOpening(false);
}

bool useSdlBackend() {
  // The reset comes before the SDL backend is tried, so a failure leaves a freshly reset device on
  // the old backend.
  resetDisplayDevice();
  std::unique_ptr<Backend> backend = makeSdlBackend();
  if (!backend) return false;
  backendSlot() = std::move(backend);
  // A person sits at a real window: addresses the program hands out open on the desktop.
  setShellOpening(true);
  return true;
}

void resetDisplayDevice() {
  resetWindows();
  resetInput();
  display::rebuildScreen();
  modules::resetGx();
  modules::resetGxdma();
  modules::resetCoreLink();
  modules::resetShell();
  modules::resetCoredll();
  modules::resetPhone();
  // Libraries are registered again last, after every module is back at its start.
  modules::registerLibraries();
  frameCount() = 0;
}

ScreenImage captureScreen() {
  ScreenImage image;
  captureScreen(image);
  return image;
}

bool captureScreen(ScreenImage& image) {
  const ScreenSize size = logicalScreenSize();
  const bool sameSize = image.width == size.width && image.height == size.height;
  image.width = size.width;
  image.height = size.height;
  // Two bytes a pixel, so the pitch is width * 2; a 240 by 320 screen needs 76800 pixels.
  image.pixels.resize(static_cast<size_t>(size.width) * size.height);
  // A changed size makes the old pixels meaningless, so every row is copied.
  return refreshScreenRows(reinterpret_cast<uint8_t*>(image.pixels.data()), size.width * 2,
                           !sameSize);
}

ScreenSize logicalScreenSize() {
  auto& screen = display::screen();
  return {screen.logicalWidth(), screen.logicalHeight()};
}

bool refreshScreenRows(uint8_t* rows, ptrdiff_t pitch, bool unknown) {
  auto& screen = display::screen();
  const int width = screen.logicalWidth();
  const int height = screen.logicalHeight();
  const display::PixelGrid panel = screen.logicalGrid();
  const display::PixelGrid held{rows, 2, pitch};
  // Most looks find the picture unchanged: reading it is cheaper than copying it.
  const int first = unknown ? 0 : display::firstDifferingRow(held, panel, width, height);
  // With 320 rows and the first difference at row 100, rows 100 to 319 are copied; when no row
  // differs, first equals height and nothing is copied.
  if (first == height) return false;
  display::copyPixels(held.from(0, first), panel.from(0, first), width, height - first);
  return true;
}

bool panelWrittenDirectly() { return display::screen().handedOut; }

uint16_t panelPixel(int column, int row) {
  auto& screen = display::screen();
  return *screen.memoryPixel(screen.pixels(), column, row);
}

int panelMemoryWidth() { return display::screen().memoryWidth; }
int panelMemoryHeight() { return display::screen().memoryHeight; }

}  // namespace platform
