/*
 * Runs the host's life. The constructor claims the single-instance slot and seeds rand. run then
 * builds the window, application and display, the message loop steps the application each turn,
 * and shutdown plus a scope guard release everything. While paused, the loop blocks in
 * GetMessageW; otherwise it polls with PeekMessageW and sleeps 1 ms every hundred turns unless a
 * step was requested. m_running, m_paused and m_stepRequested are changed between turns by the
 * window procedure and requestStep.
 */
#include "win/GameEngine.h"

#include <cstdlib>
#include <exception>
#include <functional>

#include "common/microedition/media/SoundDeviceTable.h"
#include "platform/notices.h"
#include "platform/time.h"
#include "raster/RasterLibrary.h"
#include "win/DeviceInfo.h"
#include "win/DeviceKeyTables.h"
#include "win/DisplayDriver.h"
#include "win/HostLog.h"
#include "win/lang/DSystem.h"
#include "win/lang/DSystemHost.h"
#include "win/microedition/lcdui/DFont.h"
#include "win/microedition/lcdui/DFontHost.h"
#include "win/wireless/messaging/DMessageConnection.h"

namespace tqm::host {

namespace {

constexpr int32_t kTurnsPerSleep = 100;
constexpr int32_t kHighResolutionSide = 480;

// File-scope count of loop turns, carried across turns and reset only when a sleep happens.
int32_t s_loopTurns = 0;

// Every way out of the run releases the host's resources, an exception included.
class HostRelease {
 public:
  explicit HostRelease(std::function<void()> release) : m_release(std::move(release)) {}
  // Fires on every exit from run, even after shutdown has already called releaseHost. releaseHost
  // clears its flags and handles, so the second call does little.
  ~HostRelease() { m_release(); }
  HostRelease(const HostRelease&) = delete;
  HostRelease& operator=(const HostRelease&) = delete;

 private:
  std::function<void()> m_release;
};

}  // namespace

GameEngine* GameEngine::s_instance = nullptr;

GameEngine::GameEngine(DPtr<DStringManager> config) : m_config(std::move(config)) {
  if (s_instance) {
    // A second engine shows a stop box and ends the whole process with exit code 0.
    MessageBoxW(nullptr, u"GameEngine already exists!", u"Error!", MB_ICONSTOP);
    TerminateProcess(GetCurrentProcess(), 0);
  }
  s_instance = this;
  std::srand(static_cast<unsigned>(GetTickCount()));
}

GameEngine::~GameEngine() {
  if (media::SoundDeviceTable.close) media::SoundDeviceTable.close();
  messaging::DMessageConnection::shutdown();
  if (m_splashBitmap) DeleteObject(m_splashBitmap);
  // The slot is cleared only if it still points here, because setInstance can repoint it to
  // another engine.
  if (s_instance == this) s_instance = nullptr;
  m_config.release();
  m_display.release();
  m_midlet.release();
}

void GameEngine::requestStep() {
  // Does nothing when no engine exists.
  if (s_instance) s_instance->m_stepRequested = true;
}

void GameEngine::run(HINSTANCE instance, int32_t width, int32_t height, bool rasterMode) {
  m_instance = instance;
  m_rasterMode = rasterMode;
  HostRelease release([this] { releaseHost(); });
  // Also fails when another copy is already running. The guard then releases what was made.
  if (!createAppWindow(instance)) return;
  // The splash shows only if its bitmap loaded; tick ends it.
  m_splash = m_splashBitmap != nullptr;
  m_splashStart = GetTickCount();
  m_midlet = microedition::midlet::createMIDlet();
  rasterInit();
  m_rasterStarted = true;
  // Without raster mode, the run stops here after the application has been created, and the guard
  // releases the host.
  if (!m_rasterMode || !initDisplay(width, height)) return;
  readDevice();
  // The loop runs only if start-up succeeded and no close arrived meanwhile; shutdown runs either
  // way.
  if (startUp(m_window) && m_running) messageLoop();
  shutdown();
}

void GameEngine::readDevice() {
  // A 480x640 driver sets high resolution; a 240x320 one does not. m_driver is set here because
  // initDisplay succeeded.
  m_highRes = m_rasterMode && (m_driver->getWidth() >= kHighResolutionSide ||
                               m_driver->getHeight() >= kHighResolutionSide);
  m_smartphone = devicePlatformType() == u"SmartPhone";
  const std::u16string oem = deviceOemText();
  // Key tables are chosen from the OEM text only on OS major version 5.
  if (deviceOsMajorVersion() == 5) chooseDeviceKeyTables(oem);
  m_kovsDevice = oem.find(u"KOVS100") != std::u16string::npos;
}

void GameEngine::messageLoop() {
  while (m_running) {
    MSG message;
    if (m_paused) {
      // Blocks until a message arrives. A result of 0 is WM_QUIT and ends the loop; -1 is an error
      // and the message is skipped.
      BOOL result = GetMessageW(&message, nullptr, 0, 0);
      if (result == 0) {
        m_running = 0;
      } else if (result != -1) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    } else if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      // A quit request ends the loop whether it arrives paused or not.
      if (message.message == WM_QUIT) m_running = 0;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // Requested steps may run many turns without a sleep: the count can pass the mark.
    if (++s_loopTurns >= kTurnsPerSleep && !m_stepRequested) {
      Sleep(1);
      s_loopTurns = 0;
    }
    if (!m_paused) {
      // The request is cleared before the step, so a requestStep made during the step applies to
      // the next turn.
      m_stepRequested = false;
      if (!tick()) break;
    }
  }
}

bool GameEngine::tick() {
  if (m_splash) {
    // Until the tick count passes the start, neither messaging nor the application is stepped.
    if (GetTickCount() > m_splashStart) m_splash = false;
    return true;
  }
  messaging::DMessageConnection::pollAll();
  if (!m_midlet) return false;
  m_midlet->step();
  // Any nonzero running state keeps the loop going, while isInactive treats only state 1 as
  // running.
  return m_midlet->isRunning() != 0;
}

void GameEngine::pause() {
  if (media::SoundDeviceTable.pause) media::SoundDeviceTable.pause();
  if (m_midlet) m_midlet->pauseApp();
}

void GameEngine::resume() {
  if (media::SoundDeviceTable.resume) media::SoundDeviceTable.resume();
  if (m_display && m_display->getCurrent()) m_display->getCurrent()->showNotify();
}

bool GameEngine::isInactive() {
  return !(GetForegroundWindow() == m_window && m_midlet && m_midlet->isRunning() == 1 &&
           !m_paused);
}

void GameEngine::shutdown() {
  releaseLogStreams();
  // The rest is released even when the application's destroyApp throws; the exception then
  // ends the run as before.
  std::exception_ptr failure;
  // destroyApp runs only for an existing application, and the exception it throws is held until
  // every release below is done.
  if (m_midlet) {
    try {
      m_midlet->destroyApp(true);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  microedition::lcdui::DFont::releaseAll();
  DMIDlet::s_instance.release();
  m_midlet.release();
  m_display.release();
  lang::DSystem::removeAllTimers();
  releaseHost();
  if (failure) std::rethrow_exception(failure);
}

void GameEngine::releaseHost() {
  // Each step checks its own flag or handle and clears it, so calling this again after shutdown
  // does no double release.
  if (m_rasterMode) releaseDisplay();
  if (m_rasterStarted) rasterShutdown();
  m_rasterStarted = false;
  if (m_window) DestroyWindow(m_window);
  m_window = nullptr;
  if (m_classRegistered) UnregisterClassW(m_className, m_instance);
  m_classRegistered = false;
  // The timer hooks and window handles given to the system and font hosts are cleared, so nothing
  // reaches the destroyed window.
  lang::systemHost().startWindowTimer = nullptr;
  lang::systemHost().stopWindowTimer = nullptr;
  lang::systemHost().engineWindow = nullptr;
  microedition::lcdui::fontHost().engineWindow = nullptr;
}

}  // namespace tqm::host
