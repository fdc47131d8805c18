/*
 * Brings up the application's services before the first loop turn: it opens a sound device, starts
 * messaging and the log streams, and decides pixel doubling. It then shows the window, makes the
 * display and calls startApp, and start-up succeeds only if the application then reports running.
 */
#include "common/lang/DExceptionBase.h"
#include "common/microedition/media/SoundDeviceTable.h"
#include "win/DebugPrintf.h"
#include "win/GameEngine.h"
#include "win/HostLog.h"
#include "win/microedition/lcdui/DFontHost.h"
#include "win/wireless/messaging/DMessageConnection.h"

namespace tqm::host {

using lang::DExceptionBase;
using lang::DExceptionCode::IO;

void GameEngine::openSound() {
  media::SoundDeviceEntries& sound = media::SoundDeviceTable;
  if (!sound.open) return;
  DPtr<lang::DString> name = m_config->getString(u"SOUND_DEVICE");
  // Returns once the named device opens or when no name was given. Otherwise it falls back to the
  // default device and logs each failure when logging is on.
  if (sound.open(name) || !name) return;
  if (hostLogLevel()) debugPrintf(u"Can't open requested sound device (\"%s\").\r\n", name->text());
  if (!sound.open(nullptr) && hostLogLevel()) debugPrintf(u"Can't open default sound device!.\r\n");
}

bool GameEngine::startUp(HWND window) {
  openSound();
  messaging::DMessageConnection::startup();
  try {
    openLogStreams();
  } catch (const DExceptionBase& e) {
    // Only IO failures end start-up quietly; any other exception leaves run.
    if (!e.matches(IO)) throw;
    return false;
  }
  // Doubling needs both a high-resolution screen and the screen.scale2x property, and the font
  // host is told before anything is drawn.
  if (m_highRes && m_midlet->getAppProperty(u"screen.scale2x")) m_scale2x = true;
  microedition::lcdui::fontHost().pixelDoubling = m_scale2x;
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  m_display = new DDisplay();
  try {
    m_midlet->startApp();
  } catch (const DExceptionBase&) {
    return false;
  }
  return m_midlet->isRunning() != 0;
}

}  // namespace tqm::host
