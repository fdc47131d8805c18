/*
 * Binds optional system entry points on first use and supplies fall-backs when a library or entry
 * is missing. These are a remembered flag for AllKeys, FALSE for SetKMode, an upright-only display
 * settings function, direct taskbar show and hide for SHFullScreen, and a ready answer for
 * IsDMAReady. All state lives in one static Bindings record. coredll() creates its binding once,
 * and on some device models installs a wrapper that shifts orientations by a quarter turn.
 * resetSystemBindings replaces the record, which destroys the bindings and frees their libraries.
 */
#include "SystemBindings.h"

#include <memory>

#include "DeviceModel.h"
#include "Log.h"

namespace display {

namespace {

constexpr DWORD kOrientationFields = 1;  // the bare field value the fall-back accepts

struct Bindings {
  std::unique_ptr<LibraryBinding> coredll;
  std::unique_ptr<LibraryBinding> aygshell;
  std::unique_ptr<LibraryBinding> gx;
  std::unique_ptr<LibraryBinding> gxdma;
  bool gxdmaTried = false;
  // What the AllKeys fall-back returns on its next call.
  BOOL allKeys = FALSE;  // the fall-back's memory
  ChangeDisplaySettingsExProc changeDisplaySettings = nullptr;
  // The function the quarter-turn wrapper forwards to.
  ChangeDisplaySettingsExProc fixedFunction = nullptr;  // what the orientation fix wraps
  bool orientationFixed = false;
};

Bindings& bindings() {
  static Bindings bound;
  return bound;
}

// A screen that knows only the upright orientation.
LONG uprightOnlyDisplaySettings(LPCWSTR, DEVMODEW* mode, HWND, DWORD flags, LPVOID) {
  if (!mode || mode->dmSize < sizeof(DEVMODEW)) return DISP_CHANGE_BADPARAM;
  // Only test and reset are accepted. A test that asks for orientation answers DMDO_0, and a reset
  // succeeds only for DMDO_0.
  if (flags != CDS_TEST && flags != CDS_RESET) return DISP_CHANGE_BADFLAGS;
  if (flags == CDS_TEST &&
      (mode->dmFields == DM_DISPLAYQUERYORIENTATION || mode->dmFields == kOrientationFields)) {
    mode->dmDisplayOrientation = DMDO_0;
    return DISP_CHANGE_SUCCESSFUL;
  }
  if (flags == CDS_RESET && mode->dmFields == kOrientationFields &&
      mode->dmDisplayOrientation == DMDO_0)
    return DISP_CHANGE_SUCCESSFUL;
  return DISP_CHANGE_FAILED;
}

// Unknown values map to DMDO_0; in quarterBack they map to DMDO_270.
DWORD quarterOn(DWORD orientation) {
  switch (orientation) {
    case DMDO_0: return DMDO_90;
    case DMDO_90: return DMDO_180;
    case DMDO_180: return DMDO_270;
    default: return DMDO_0;
  }
}

DWORD quarterBack(DWORD orientation) {
  switch (orientation) {
    case DMDO_90: return DMDO_0;
    case DMDO_180: return DMDO_90;
    case DMDO_270: return DMDO_180;
    default: return DMDO_270;
  }
}

LONG orientationFixedDisplaySettings(LPCWSTR device, DEVMODEW* mode, HWND window, DWORD flags,
                                     LPVOID parameter) {
  if (!mode || mode->dmSize < sizeof(DEVMODEW)) return DISP_CHANGE_BADPARAM;
  ChangeDisplaySettingsExProc original = bindings().fixedFunction;
  bool orientation = (mode->dmFields & DM_DISPLAYORIENTATION) != 0;
  // A reset passes its request one quarter on, so DMDO_0 reaches the original as DMDO_90. A test
  // turns the answer one quarter back, so DMDO_90 is reported as DMDO_0.
  if (orientation && flags == CDS_RESET) mode->dmDisplayOrientation = quarterOn(mode->dmDisplayOrientation);
  // Never null here, because applyOrientationFix copies changeDisplaySettings only after coredll()
  // has set it.
  LONG result = original(device, mode, window, flags, parameter);
  if (orientation && flags == CDS_TEST) mode->dmDisplayOrientation = quarterBack(mode->dmDisplayOrientation);
  return result;
}

LibraryBinding& coredll() {
  Bindings& bound = bindings();
  if (!bound.coredll) {
    // Entries by index: 0 AllKeys, 1 SetKMode, 2 ChangeDisplaySettingsEx.
    bound.coredll = std::make_unique<LibraryBinding>(
        u"coredll.dll", std::initializer_list<const char16_t*>{u"AllKeys", u"SetKMode",
                                                               u"ChangeDisplaySettingsEx"});
    auto found = bound.coredll->entry<ChangeDisplaySettingsExProc>(2);
    bound.changeDisplaySettings = found ? found : uprightOnlyDisplaySettings;
    int model = deviceModel();
    // bound.coredll is already set, so the coredll() call inside applyOrientationFix returns
    // without recursing.
    if (model == kModelMotoQ || model == kModelMotoQ9c) applyOrientationFix();
  }
  return *bound.coredll;
}

}  // namespace

BOOL AllKeys(BOOL all) {
  if (auto allKeys = coredll().entry<AllKeysProc>(0)) return allKeys(all);
  // The fall-back stores the new value and returns the one stored before.
  BOOL previous = bindings().allKeys;
  bindings().allKeys = all;
  return previous;
}

BOOL SetKMode(BOOL kernel) {
  auto setKMode = coredll().entry<SetKModeProc>(1);
  return setKMode ? setKMode(kernel) : FALSE;
}

LONG ChangeDisplaySettingsExBound(LPCWSTR deviceName, DEVMODEW* mode, HWND window, DWORD flags,
                                  LPVOID parameter) {
  // Ensures changeDisplaySettings is set before it is called.
  coredll();
  return bindings().changeDisplaySettings(deviceName, mode, window, flags, parameter);
}

void applyOrientationFix() {
  Bindings& bound = bindings();
  if (bound.orientationFixed) return;
  coredll();
  if (bound.orientationFixed) return;  // the binding itself may have applied it
  logLine("CoreDLL: Applying orientation fix for Motorola Q, Blackjack and friends");
  bound.orientationFixed = true;
  // The current function is saved before it is replaced, so the wrapper forwards to it.
  bound.fixedFunction = bound.changeDisplaySettings;
  bound.changeDisplaySettings = orientationFixedDisplaySettings;
}

BOOL SHFullScreen(HWND window, DWORD state) {
  Bindings& bound = bindings();
  if (!bound.aygshell)
    bound.aygshell = std::make_unique<LibraryBinding>(
        u"aygshell.dll", std::initializer_list<const char16_t*>{u"SHFullScreen"});
  // Without the entry, the taskbar window is shown or hidden directly; both paths without the
  // entry return 1.
  if (auto fullScreen = bound.aygshell->entry<SHFullScreenProc>(0)) return fullScreen(window, state);
  if (HWND taskBar = FindWindowW(u"HHTaskBar", nullptr)) {
    if (state & SHFS_SHOWTASKBAR) ShowWindow(taskBar, SW_SHOW);
    if (state & SHFS_HIDETASKBAR) ShowWindow(taskBar, SW_HIDE);
  }
  return 1;
}

const LibraryBinding* gxLibrary() {
  Bindings& bound = bindings();
  if (!bound.gx)
    bound.gx = std::make_unique<LibraryBinding>(
        u"gx.dll", std::initializer_list<const char16_t*>{
                       gx::kOpenDisplay, gx::kCloseDisplay, gx::kBeginDraw, gx::kEndDraw,
                       gx::kOpenInput, gx::kCloseInput, gx::kGetDisplayProperties,
                       gx::kGetDefaultKeys, gx::kSuspend, gx::kResume, gx::kSetViewport,
                       gx::kIsDisplayDRAMBuffer});
  // The binding is kept even when loading failed, so the library is not tried again until reset.
  return bound.gx->loaded() ? bound.gx.get() : nullptr;
}

const LibraryBinding* gxdmaLibrary() {
  Bindings& bound = bindings();
  if (!bound.gxdmaTried) {
    bound.gxdmaTried = true;
    int model = deviceModel();
    // On these two models the library is never loaded, and gxdmaLibrary returns null.
    if (model != kModelCompaleP6C && model != kModelTyphoon)
      bound.gxdma = std::make_unique<LibraryBinding>(
          u"gxdma.dll", std::initializer_list<const char16_t*>{u"DmaVRAMtoDRAM", u"DmaDRAMtoVRAM",
                                                               u"IsDMAReady"});
  }
  return bound.gxdma && bound.gxdma->loaded() ? bound.gxdma.get() : nullptr;
}

BOOL IsDMAReady(const LibraryBinding& gxdma) {
  auto isReady = gxdma.entry<IsDMAReadyProc>(kIsDmaReady);
  // A missing entry reports the DMA as ready.
  return isReady ? isReady() : TRUE;
}

void resetSystemBindings() { bindings() = Bindings{}; }

}  // namespace display
