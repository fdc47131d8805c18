/*
 * Binds the canvas to the host: its size comes from the display, its back buffer exists only in
 * raster mode, and key events pass through the device's remapping for the current input mode
 * before reaching the overridable key operations. DDisplay::setCurrent calls showNotifyInternal,
 * where a mode change made while hidden takes effect.
 */
#include "win/microedition/lcdui/DCanvas.h"

#include "platform/aygshell.h"
#include "razterizer/microedition/lcdui/DImageRaz.h"
#include "win/DeviceInfo.h"
#include "win/DeviceKeyTables.h"
#include "win/GameEngine.h"
#include "win/HostLibraries.h"
#include "win/microedition/lcdui/DDisplay.h"

namespace tqm::microedition::lcdui {

namespace {

constexpr DWORD kImeNumbers = 7;
constexpr DWORD kImeSpell = 1;

host::GameEngine& engine() { return *host::GameEngine::s_instance; }

}  // namespace

DCanvas::DCanvas() {
  DPtr<DDisplay> display = DDisplay::getDisplay(midlet::DMIDlet::s_instance);
  int32_t width = display->getWidth();
  int32_t height = display->getHeight();
  // Under pixel doubling each canvas pixel covers two screen pixels per axis, so a 480 by 640
  // display gives a 240 by 320 canvas.
  if (engine().pixelDoubling()) {
    width >>= 1;
    height >>= 1;
  }
  selectKeySet(0);
  setSize(width, height);
}

DCanvas::~DCanvas() = default;

void DCanvas::setSize(int32_t width, int32_t height) {
  // The fields start at 0, so a display that reports 0 by 0 returns here and leaves the canvas
  // with no back buffer.
  if (width == m_width && height == m_height) return;
  m_backBufferGraphics.release();
  m_backBufferImage.release();
  m_width = width;
  m_height = height;
  // Outside raster mode no back buffer is made, so getGraphics has nothing to reset.
  if (engine().rasterMode()) createBackBuffer(width, height);
}

void DCanvas::createBackBuffer(int32_t width, int32_t height) {
  m_backBufferImage = DImageRaz::createImage(width, height);
  m_backBufferGraphics = m_backBufferImage->getGraphics();
}

DPtr<DGraphics> DCanvas::getGraphics() {
  m_backBufferGraphics->reset();
  return m_backBufferGraphics;
}

void DCanvas::flushGraphics() {
  if (isShown() && DDisplay::s_instance && DDisplay::s_instance->getCurrent())
    engine().presentCanvas();
}

void DCanvas::dispatchKeyPressed(int32_t keyCode) {
  keyPressed(host::remapDeviceKey(m_inputMode, keyCode));
}

void DCanvas::dispatchKeyReleased(int32_t keyCode) {
  keyReleased(host::remapDeviceKey(m_inputMode, keyCode));
}

void DCanvas::dispatchKeyRepeated(int32_t keyCode) {
  keyRepeated(host::remapDeviceKey(m_inputMode, keyCode));
}

void DCanvas::setInputMode(int32_t mode) {
  m_inputMode = mode;
  // While the canvas is hidden the mode is only stored; showNotifyInternal applies it when the
  // canvas is next shown.
  if (isShown()) applyInputMethod();
}

void DCanvas::showNotifyInternal() {
  applyInputMethod();
  showNotify();
}

// Newer platforms switch the keyboard's input method per text field; the game wants digits
// in modes 0 and 1 and spelling in mode 2. Other modes leave the input method alone.
void DCanvas::applyInputMethod() {
  SHSetImeModeProc setImeMode = host::hostLibraries().shSetImeMode;
  if (!setImeMode || host::deviceOsMajorVersion() <= 5) return;
  if (m_inputMode == 0 || m_inputMode == 1)
    setImeMode(engine().window(), kImeNumbers);
  else if (m_inputMode == 2)
    setImeMode(engine().window(), kImeSpell);
}

}  // namespace tqm::microedition::lcdui
