// The graphics chip's overlay: surfaces live in the chip's memory; the overlay shows one of them
// on the panel at a position, in the panel memory's layout.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "../backend/backend.h"
#include "../display/screen_state.h"
#include "modules.h"
#include "platform/corelink.h"

namespace platform::modules {

namespace {

struct Surface {
  int width;
  int height;
  std::vector<uint16_t> pixels;
};

// All of the chip's state, which resetCoreLink replaces in one step.
struct ChipState {
  // Attach count; creating surfaces and allocating the overlay need it above zero.
  int attached = 0;
  std::map<AtiSurface, std::unique_ptr<Surface>> surfaces;
  bool overlayAllocated = false;
  bool overlayOn = false;
  AtiSurface shown = nullptr;
  int x = 0;
  int y = 0;
  // Surface handed out by setupMemoryTransfer whose transfer hasn't ended; only one can be open at
  // a time.
  AtiSurface transferring = nullptr;
};

ChipState& chip() {
  static ChipState state;
  return state;
}

Surface* surfaceOf(AtiSurface handle) {
  auto found = chip().surfaces.find(handle);
  return found == chip().surfaces.end() ? nullptr : found->second.get();
}

// Copies the shown surface into panel memory at the overlay position, clipped to the panel. A
// 100-wide surface at x = -10 on a 240-wide panel fills columns 0 to 89 with surface columns 10 to
// 99. Nothing is drawn while the overlay is off or shows no surface.
void showOverlay() {
  Surface* surface = surfaceOf(chip().shown);
  if (!chip().overlayOn || !surface) return;
  auto& screen = display::screen();
  int right = std::min(chip().x + surface->width, screen.memoryWidth);
  int bottom = std::min(chip().y + surface->height, screen.memoryHeight);
  for (int row = std::max(chip().y, 0); row < bottom; ++row)
    for (int column = std::max(chip().x, 0); column < right; ++column)
      *screen.memoryPixel(screen.pixels(), column, row) =
          surface->pixels[static_cast<size_t>(row - chip().y) * surface->width + column - chip().x];
  pushFrame();
}

BOOL processAttach() {
  ++chip().attached;
  return TRUE;
}

BOOL processDetach() {
  // A detach without an attach returns FALSE, which keeps the count from going negative.
  if (chip().attached == 0) return FALSE;
  --chip().attached;
  return TRUE;
}

BOOL allocateSurface(AtiSurface* handle, DWORD width, DWORD height) {
  if (!handle || chip().attached == 0 || width == 0 || height == 0) return FALSE;
  auto surface = std::make_unique<Surface>(
      Surface{static_cast<int>(width), static_cast<int>(height),
              std::vector<uint16_t>(static_cast<size_t>(width) * height)});
  *handle = reinterpret_cast<AtiSurface>(surface.get());
  chip().surfaces[*handle] = std::move(surface);
  return TRUE;
}

BOOL destroySurface(AtiSurface handle) {
  // Destroying the shown surface stops it being shown.
  if (chip().shown == handle) chip().shown = nullptr;
  return chip().surfaces.erase(handle) ? TRUE : FALSE;
}

BOOL allocOverlay() {
  // Only one overlay can be allocated at a time.
  if (chip().attached == 0 || chip().overlayAllocated) return FALSE;
  chip().overlayAllocated = true;
  return TRUE;
}

BOOL releaseOverlay() {
  if (!chip().overlayAllocated) return FALSE;
  // Releasing also turns the overlay off and forgets the shown surface.
  chip().overlayAllocated = chip().overlayOn = false;
  chip().shown = nullptr;
  return TRUE;
}

BOOL setupOverlay(AtiSurface handle, DWORD, DWORD, DWORD, DWORD, DWORD format) {
  // Only format 8 is accepted, and the other parameters are ignored.
  if (!chip().overlayAllocated || !surfaceOf(handle) || format != 8) return FALSE;
  chip().shown = handle;
  return TRUE;
}

BOOL setOverlayPos(int x, int y) {
  // The position is stored even without an overlay, though FALSE is returned then; it takes effect
  // at the next redraw.
  chip().x = x;
  chip().y = y;
  return chip().overlayAllocated ? TRUE : FALSE;
}

BOOL setOverlayOnOff(BOOL on) {
  if (!chip().overlayAllocated) return FALSE;
  chip().overlayOn = on != FALSE;
  // Turning the overlay on redraws at once.
  showOverlay();
  return TRUE;
}

BOOL waitComplete(DWORD) { return TRUE; }

void* setupMemoryTransfer(AtiSurface handle) {
  Surface* surface = surfaceOf(handle);
  // The caller writes straight into the surface's pixels until terminateMemoryTransfer is called.
  if (!surface || chip().transferring) return nullptr;
  chip().transferring = handle;
  return surface->pixels.data();
}

BOOL terminateMemoryTransfer() {
  if (!chip().transferring) return FALSE;
  chip().transferring = nullptr;
  // Ending a transfer redraws the shown surface, so pixels just written to it appear.
  showOverlay();
  return TRUE;
}

}  // namespace

Library coreLinkLibrary() {
  return {u"corelinklib.dll",
          {entry(u"AtiCore_ProcessAttach", &processAttach),
           entry(u"AtiCore_ProcessDetach", &processDetach),
           entry(u"AtiCore_AllocateSurface", &allocateSurface),
           entry(u"AtiCore_DestroySurface", &destroySurface),
           entry(u"AtiCore_AllocOverlay", &allocOverlay),
           entry(u"AtiCore_ReleaseOverlay", &releaseOverlay),
           entry(u"AtiCore_SetupOverlay", &setupOverlay),
           entry(u"AtiCore_SetOverlayPos", &setOverlayPos),
           entry(u"AtiCore_SetOverlayOnOff", &setOverlayOnOff),
           entry(u"AtiCore_WaitComplete", &waitComplete),
           entry(u"AtiCore_SetupMemoryTransfer", &setupMemoryTransfer),
           entry(u"AtiCore_TerminateMemoryTransfer", &terminateMemoryTransfer)}};
}

void resetCoreLink() { chip() = {}; }

}  // namespace platform::modules
