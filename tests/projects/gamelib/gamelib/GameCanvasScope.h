#pragma once
// The game's canvas without a running host, for the lifetime of the object: an engine that is
// never run, the application object, the display and a ScreenCanvas of the given size, on a
// fake clock under the headless backend in a temporary program folder. The library's input, step and screen statics start
// as a fresh run has them and are reset again afterwards.
#include <cstdint>

#include "common/util/DStringManager.h"
#include "gamelib/GameLib.h"
#include "gamelib/GameScreen.h"
#include "gamelib/ScreenCanvas.h"
#include "support/DisplayDeviceScope.h"
#include "support/GraphicsScope.h"
#include "support/TempProgramFolder.h"
#include "win/GameEngine.h"
#include "win/microedition/lcdui/DDisplay.h"

// A screen that counts what the application does to it; a tick may cost fake time.
class RecordingScreen : public tqm::gamelib::GameScreen {
 public:
  explicit RecordingScreen(FakeClockScope* clock = nullptr) : m_clock(clock) {}

  void load() override { ++loads; }
  void release() override { ++releases; }
  void paint(tqm::lang::DPtr<tqm::microedition::lcdui::DGraphics>) override { ++paints; }
  void tick() override {
    ++ticks;
    if (m_clock) m_clock->advance(tickCost);
  }
  void interrupt() override { ++interrupts; }

  int loads = 0, releases = 0, paints = 0, ticks = 0, interrupts = 0;
  uint64_t tickCost = 0;

 private:
  FakeClockScope* m_clock;
};

class GameCanvasScope {
 public:
  // The fake clock starts well past 0, as a device's tick count does.
  static constexpr uint64_t kStartMs = 100000;

  explicit GameCanvasScope(int32_t width = 240, int32_t height = 320)
      : m_engine(gdiDriver()) {
    resetStatics();
    clock.advance(kStartMs);
    m_engine.initDisplay(width, height);
    application = new tqm::gamelib::GameLib();
    m_display = new tqm::microedition::lcdui::DDisplay();
    canvas = new tqm::gamelib::ScreenCanvas();
    tqm::gamelib::ScreenCanvas::s_canvas = canvas;
    tqm::gamelib::GameLib::s_resolutionSupported = true;
  }
  ~GameCanvasScope() {
    resetStatics();
    canvas.release();
    m_display.release();
    application.release();
    tqm::microedition::midlet::DMIDlet::s_instance.release();
    m_engine.releaseDisplay();
  }
  GameCanvasScope(const GameCanvasScope&) = delete;
  GameCanvasScope& operator=(const GameCanvasScope&) = delete;

 private:
  DisplayDeviceScope m_device{DeviceProfile{}};

 public:
  FakeClockScope& clock = m_device.clock;
  TempProgramFolder folder;

 private:
  GraphicsScope m_graphics;
  tqm::host::GameEngine m_engine;

 public:
  tqm::lang::DPtr<tqm::gamelib::GameLib> application;

 private:
  tqm::lang::DPtr<tqm::microedition::lcdui::DDisplay> m_display;

 public:
  tqm::lang::DPtr<tqm::gamelib::ScreenCanvas> canvas;

 private:
  // The plain frame-buffer driver: it needs no display library.
  static tqm::lang::DPtr<tqm::util::DStringManager> gdiDriver() {
    tqm::lang::DPtr<tqm::util::DStringManager> config = new tqm::util::DStringManager();
    config->setString(u"driver", u"gdi");
    return config;
  }

  static void resetStatics() {
    using namespace tqm::gamelib;
    GameLib::s_instance = nullptr;
    GameLib::s_currentGame = nullptr;
    GameLib::s_searchPath = nullptr;
    GameLib::s_stepClock = 0;
    GameLib::s_lastStepDuration = 0;
    GameLib::s_resolutionSupported = false;
    GameLib::s_gameHooks = {};
    ScreenCanvas::s_canvas = nullptr;
    ScreenCanvas::s_graphics = nullptr;
    ScreenCanvas::s_screenWidth = ScreenCanvas::s_screenHeight = 0;
    ScreenCanvas::emptyKeyRing();
    ScreenCanvas::s_keyCode = 0;
    ScreenCanvas::s_pointerX = ScreenCanvas::s_pointerY = 0;
    ScreenCanvas::s_pointerPrevX = ScreenCanvas::s_pointerPrevY = 0;
    ScreenCanvas::s_lastPressTime = 0;
    ScreenCanvas::s_actionFlags = {};
    ScreenCanvas::s_debugDigits = nullptr;
    ScreenCanvas::s_debugMatch = ScreenCanvas::s_debugValue = 0;
    ScreenCanvas::s_spawnParticles = nullptr;
    GameScreen::s_softKeyImages = nullptr;
    GameScreen::s_sinTable = GameScreen::s_tanTable = nullptr;
    GameScreen::s_random = nullptr;
    GameScreen::s_appState = GameScreen::s_gameState = 0;
    GameScreen::s_paddleInput = false;
    GameScreen::s_paddleShift = 0;
  }
};
