/*
 * Sets up, uses and releases the engine's display. initDisplay installs the image factory, reads
 * the screen rotation, creates the drivers and opens the one named by the configuration's driver
 * string. presentCanvas moves the current canvas's back buffer to the screen each frame.
 * releaseDisplay closes the chosen driver, destroys all drivers and clears the image factory.
 */
#include "platform/display.h"
#include "raster/RasterSurface.h"
#include "razterizer/microedition/lcdui/DImageFactoryRaz.h"
#include "razterizer/microedition/lcdui/DImageRaz.h"
#include "win/DeviceInfo.h"
#include "win/DisplayDriver.h"
#include "win/DisplayDrivers.h"
#include "win/GameEngine.h"
#include "win/HostLog.h"
#include "win/PixelDoubling.h"

namespace tqm::host {

namespace {

// The board whose screen lies on its side whatever the system reports.
constexpr std::u16string_view kSidewaysBoard = u"Handheld Reference Board";

int32_t screenRotation() {
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  mode.dmFields = DM_DISPLAYORIENTATION;
  // CDS_TEST fills the current orientation into mode without changing any display setting.
  ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_TEST, nullptr);
  // This board's OEM text overrides whatever the query returned and always gives 90.
  if (deviceOemText() == kSidewaysBoard) return 90;
  switch (mode.dmDisplayOrientation) {
    case DMDO_90: return 90;
    case DMDO_180: return 180;
    case DMDO_270: return 270;
    default: return 0;
  }
}

}  // namespace

bool GameEngine::initDisplay(int32_t width, int32_t height) {
  microedition::lcdui::DImageFactoryRaz::install();
  routeDisplayLog();
  const int32_t rotation = screenRotation();
  createDisplayDrivers();
  DPtr<lang::DString> name = m_config->getString(u"driver");
  // With no driver string, null is passed and the first driver is used.
  m_driver = chooseDisplayDriver(name ? name->text() : nullptr);
  if (!m_driver) return false;
  // The rotation found above is passed to open along with the requested size.
  return m_driver->open(m_window, {width, height, rotation});
}

void GameEngine::presentCanvas() {
  if (!m_rasterMode || isInactive()) return;
  DPtr<microedition::lcdui::DImage> image = m_display->getCurrent()->getBackBufferImage();
  const RasterSurface& source = microedition::lcdui::razImageOf(image).surface();
  // Without pixel doubling, the driver may show the surface directly. If it declines, the frame
  // goes through the back buffer.
  if (!m_scale2x && m_driver->showFrame(source)) return;
  m_driver->beginFrame();
  RasterSurface* backBuffer = m_driver->getBackBuffer();
  // A driver with no back buffer still gets beginFrame and endFrame as a pair.
  if (backBuffer) {
    if (m_scale2x)
      doublePixels(source, *backBuffer);
    else
      backBuffer->blit(0, 0, &source, nullptr, 0);
  }
  m_driver->endFrame();
}

void GameEngine::releaseDisplay() {
  if (m_driver) m_driver->close();
  m_driver = nullptr;
  // All drivers are destroyed after the close, so a later initDisplay creates new ones.
  destroyDisplayDrivers();
  microedition::lcdui::DImageFactory::setInstance(nullptr);
}

}  // namespace tqm::host
