/*
 * Adds the shell and window side to the display core. Initialize hooks the window before the core
 * builds its driver, then takes all keys and hides the taskbar, input-panel button and start icon.
 * activate and deactivate switch that shell state before handing on to the core, and the
 * destructor releases the keys and unhooks the window before freeing the back buffer and the
 * driver. CreateDriver tries the detected driver ids from last to first and keeps the first one
 * that initializes.
 */
#include "DisplayImpl.h"

#include <algorithm>

#include "Log.h"
#include "SystemBindings.h"
#include "VideoDetect.h"
#include "WindowHook.h"

namespace display {

namespace {

constexpr DWORD kFullScreen = SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON;
constexpr DWORD kNormalScreen = SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON | SHFS_SHOWSTARTICON;

}  // namespace

void DisplayImpl::activate() {
  SHFullScreen(m_window, kFullScreen);
  DisplayCore::activate();
}

void DisplayImpl::deactivate() {
  SHFullScreen(m_window, kNormalScreen);
  DisplayCore::deactivate();
}

DisplayImpl::~DisplayImpl() {
  AllKeys(FALSE);
  unhookWindow(m_window);
  DestroyBuffer(m_backBuffer);
  m_backBuffer = nullptr;
  m_driver.reset();
}

bool DisplayImpl::Initialize(DisplayParams& params) {
  if (!IsWindow(m_window) || !hookWindow(m_window, this)) return false;
  if (!DisplayCore::Initialize(params)) return false;
  AllKeys(TRUE);
  SHFullScreen(m_window, kFullScreen);
  return true;
}

std::unique_ptr<Driver> DisplayImpl::CreateDriver(const DisplayParams& params) {
  const VideoDetect& detected = videoDetect(m_window);
  if (detected.candidates.empty()) return nullptr;
  // If a specific orientation is requested and no detected mode offers it, this fails before any
  // driver is built.
  if (params.orientation != kOrientationAny &&
      std::none_of(detected.modes.begin(), detected.modes.end(),
                   [&](const SupportedMode& mode) { return mode.orientation == params.orientation; }))
    return nullptr;
  for (auto id = detected.candidates.rbegin(); id != detected.candidates.rend(); ++id) {
    std::unique_ptr<Driver> driver = display::CreateDriver(*id);
    if (!driver) continue;
    logLine("Initializing video driver...");
    if (driver->Initialize(m_window, params, detected.mode)) {
      logLine("Driver initialized!");
      return driver;
    }
    logLine(" Failed to initialize driver");
  }
  return nullptr;
}

}  // namespace display
