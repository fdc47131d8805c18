/*
 * Finds once per process what the device's display offers and caches it until reset. GDI is probed
 * first, and only a 16-bit GDI mode goes on to the faster drivers. Those are tried in a fixed
 * order, and each probe that succeeds appends its driver kind and may stop the search. The native
 * mode left by the probes then yields the list of modes a display can be created in.
 */
#include "VideoDetect.h"

#include <memory>

#include "DeviceModel.h"
#include "Detection.h"
#include "LcdProbe.h"
#include "Log.h"
#include "SystemBindings.h"
#include "platform/system.h"

namespace display {

namespace {

void logOsVersion() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (GetVersionExW(&version))
    logLine("VideoDetect: OS Version is %d.%d", static_cast<int>(version.dwMajorVersion),
            static_cast<int>(version.dwMinorVersion));
  else
    logLine("VideoDetect: Couldn't retrieve OS version info");
}

// The binding the GX probe made holds "gx.dll" whenever the device has it; DriverDirect
// would fight a loaded GX.
bool gxLoaded() { return gxLibrary() != nullptr; }

void detectDrivers(VideoDetect& found, HWND window) {
  logLine("VideoDetect::DetectDrivers()");
  if (detectGdi(found.mode)) found.candidates.push_back(kGdiDriver);
  // Keeps the GDI mode, because later probes overwrite found.mode; a DriverVga mode with the GDI
  // sides exchanged marks a screen that reports its orientation turned.
  const Mode gdi = found.mode;
  if (found.mode.bitsPerPixel != 16) return;
  logOsVersion();
  bool looking = true;
  if (detectDriverVga(found.mode)) {
    found.candidates.push_back(kDriverVga);
    looking = false;
    if (gdi.width == found.mode.height && gdi.height == found.mode.width) applyOrientationFix();
  } else {
    int appended = 0;
    if (detectGapi(found.mode, window)) appended = kGapiDriver;
    else if (!gxLoaded() && detectDriverDirect(found.mode)) appended = kDriverDirect;
    if (appended) {
      found.candidates.push_back(appended);
      // A copied buffer is good enough to stop; any other buffer kind lets the CPU, Imageon and
      // MediaQ probes still append a driver.
      if (found.mode.bufferKind == kBufferCopied) looking = false;
    }
  }
  if (looking) {
    int cpu = cpuKind();
    if (cpu == kCpuStrongArm && strongArmLcd().registers) {
      found.candidates.push_back(kStrongArmDriver);
      looking = false;
    } else if (cpu == kCpuXScale && xscaleLcd().registers) {
      found.candidates.push_back(kXScaleDriver);
      looking = false;
    }
  }
  if (looking && detectImageon100()) {
    found.candidates.push_back(kImageon100Driver);
    looking = false;
  }
  // Each probe runs only if nothing earlier stopped the search, so the last kind appended is the
  // one found last.
  if (looking && detectMediaQ(found.mode)) found.candidates.push_back(kSlowFbDriver);
}

std::unique_ptr<VideoDetect>& detection() {
  static std::unique_ptr<VideoDetect> made;
  return made;
}

}  // namespace

std::vector<SupportedMode> supportedModes(const Mode& mode) {
  // For example, 240x320 at orientation 0 gives (240,320,0), (320,240,1), (240,320,2) and
  // (320,240,3). Other sizes keep the native mode and, when it is turned, add the matching
  // orientation-0 mode.
  std::vector<SupportedMode> modes{{mode.width, mode.height, mode.orientation}};
  if (mode.width % 16 == 0 && mode.height % 16 == 0) {
    for (int turn = 1; turn < 4; ++turn) {
      const SupportedMode& last = modes.back();
      modes.push_back({last.height, last.width, (last.orientation + 1) % 4});
    }
  } else if (mode.orientation != 0) {
    if (mode.orientation == 2) modes.push_back({mode.width, mode.height, 0});
    else modes.push_back({mode.height, mode.width, 0});
  }
  return modes;
}

const VideoDetect& videoDetect(HWND window) {
  // The window matters only on this first call, and the result is stored only once it is complete.
  if (!detection()) {
    auto found = std::make_unique<VideoDetect>();
    detectDrivers(*found, window);
    // Replaces kOrientationAny with 0 before supportedModes uses it in turn arithmetic.
    if (found->mode.orientation == kOrientationAny) found->mode.orientation = 0;
    found->modes = supportedModes(found->mode);
    detection() = std::move(found);
  }
  return *detection();
}

void resetVideoDetect() { detection().reset(); }

}  // namespace display
