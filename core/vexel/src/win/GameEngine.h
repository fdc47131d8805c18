#pragma once
// The host: one per process. It owns the window, the application, the display, the
// configuration table and the chosen display driver; it starts the application, runs the
// message loop that steps it once per turn, turns window messages into pause, resume, input
// and timer events, and tears everything down in a fixed order.
#include <cstdint>

#include "common/lang/DObject.h"
#include "common/util/DStringManager.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "win/KeyTranslation.h"
#include "win/microedition/lcdui/DDisplay.h"
#include "win/microedition/midlet/DMIDlet.h"

namespace tqm::host {

class DisplayDriver;

using lang::DPtr;
using microedition::lcdui::DCanvas;
using microedition::lcdui::DDisplay;
using microedition::midlet::DMIDlet;
using util::DStringManager;

class GameEngine {
 public:
  // Keeps the configuration table. A second engine in the process is a fatal error.
  explicit GameEngine(DPtr<DStringManager> config);
  GameEngine(const GameEngine&) = delete;
  GameEngine& operator=(const GameEngine&) = delete;
  // Closes the sound device and messaging.
  virtual ~GameEngine();

  virtual void pause();
  virtual void resume();
  // True unless the window is in front, the application runs and the engine is not paused.
  virtual bool isInactive();
  virtual void setInstance() { s_instance = this; }
  virtual int32_t getEngineCode() { return 33; }

  // The whole life of the engine: window, application, display, start-up, loop, shutdown.
  void run(HINSTANCE instance, int32_t width, int32_t height, bool rasterMode);
  // One loop turn for the application; false ends the loop.
  bool tick();

  // The display set-up: the image factory, the drivers and the chosen driver's open.
  bool initDisplay(int32_t width, int32_t height);
  // Puts the current canvas's back buffer on the screen.
  void presentCanvas();
  void releaseDisplay();

  // The next loop turn runs its step without first sleeping.
  static void requestStep();

  HWND window() const { return m_window; }
  bool pixelDoubling() const { return m_scale2x; }
  bool rasterMode() const { return m_rasterMode; }
  DisplayDriver* displayDriver() const { return m_driver; }
  bool eventBasedLoop() const { return m_eventLoop; }
  bool stepRequested() const { return m_stepRequested; }

  static GameEngine* s_instance;

 private:
  static LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void paintSplash(HWND window);
  void onKey(uint32_t virtualKey, KeyEvent event);
  void onPointer(UINT message, WPARAM wParam, LPARAM lParam);
  DPtr<DCanvas> currentCanvas() const;

  bool createAppWindow(HINSTANCE instance);
  void readDevice();
  bool startUp(HWND window);
  void openSound();
  void messageLoop();
  void shutdown();
  // The window, its class, the display drivers, the image factory and the raster allocator,
  // as far as they exist; every way out of the run passes here.
  void releaseHost();

  DPtr<DMIDlet> m_midlet;
  DPtr<DDisplay> m_display;
  char16_t m_title[256] = {};
  int32_t m_running = 1;
  bool m_paused = false;
  bool m_splash = false;
  uint64_t m_splashStart = 0;
  bool m_smartphone = false;
  bool m_kovsDevice = false;
  bool m_highRes = false;
  bool m_scale2x = false;
  HINSTANCE m_instance = nullptr;
  HWND m_window = nullptr;
  HBITMAP m_splashBitmap = nullptr;
  char16_t m_className[256] = {};
  bool m_classRegistered = false;
  bool m_rasterStarted = false;
  bool m_rasterMode = true;
  DisplayDriver* m_driver = nullptr;
  DPtr<DStringManager> m_config;
  bool m_eventLoop = false;
  bool m_stepRequested = false;
  // Mouse moves since start or the last pen release; the first one is not input.
  int32_t m_mouseMoves = 0;
};

}  // namespace tqm::host
