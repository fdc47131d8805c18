#pragma once
// The process-wide bindings to the system libraries, each made on first use, with the
// fall-backs that stand in for missing entries.
#include "LibraryBinding.h"
#include "platform/aygshell.h"
#include "platform/coredll.h"
#include "platform/gx.h"
#include "platform/gxdma.h"

namespace display {

// coredll.dll
BOOL AllKeys(BOOL all);
// FALSE and nothing done when the entry is missing.
BOOL SetKMode(BOOL kernel);
LONG ChangeDisplaySettingsExBound(LPCWSTR deviceName, DEVMODEW* mode, HWND window, DWORD flags,
                                  LPVOID parameter);
// Wraps ChangeDisplaySettingsEx so that orientations are turned a quarter for screens that
// report them turned (applied at most once per process).
void applyOrientationFix();

// aygshell.dll
BOOL SHFullScreen(HWND window, DWORD state);

// gx.dll: null when the library is absent.
enum GxEntry : size_t {
  kGxOpenDisplay,
  kGxCloseDisplay,
  kGxBeginDraw,
  kGxEndDraw,
  kGxOpenInput,
  kGxCloseInput,
  kGxGetDisplayProperties,
  kGxGetDefaultKeys,
  kGxSuspend,
  kGxResume,
  kGxSetViewport,
  kGxIsDisplayDramBuffer,
};
const LibraryBinding* gxLibrary();

// gxdma.dll: null when the library is absent (never bound on models 2 and 3).
enum GxdmaEntry : size_t { kDmaVramToDram, kDmaDramToVram, kIsDmaReady };
const LibraryBinding* gxdmaLibrary();
// IsDMAReady, or ready when the entry is missing.
BOOL IsDMAReady(const LibraryBinding& gxdma);

void resetSystemBindings();

}  // namespace display
