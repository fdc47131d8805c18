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
  modules::registerLibraries();
  frameCount() = 0;
}

ScreenImage captureScreen() {
  ScreenImage image;
  captureScreen(image);
  return image;
}

bool captureScreen(ScreenImage& image) {
  auto& screen = display::screen();
  const int width = screen.logicalWidth();
  const int height = screen.logicalHeight();
  const display::PixelGrid panel = screen.logicalGrid();
  const bool sameSize = image.width == width && image.height == height;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<size_t>(width) * height);
  const display::PixelGrid rows{reinterpret_cast<uint8_t*>(image.pixels.data()), 2, width * 2};
  // Most looks find the picture unchanged: reading it is cheaper than copying it.
  const int first = sameSize ? display::firstDifferingRow(rows, panel, width, height) : 0;
  if (first == height) return false;
  display::copyPixels(rows.from(0, first), panel.from(0, first), width, height - first);
  return true;
}

uint16_t panelPixel(int column, int row) {
  auto& screen = display::screen();
  return *screen.memoryPixel(screen.pixels(), column, row);
}

int panelMemoryWidth() { return display::screen().memoryWidth; }
int panelMemoryHeight() { return display::screen().memoryHeight; }

}  // namespace platform
