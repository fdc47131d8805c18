/*
 * Makes the engine's full-screen window and turns its messages into engine actions.
 * createAppWindow loads the title and class name from resources and gives way to an already
 * running copy. It then registers the class, creates the window, and hands its handle and timer
 * hooks to the system and font hosts. windowProc forwards each message to the single engine, whose
 * onMessage pauses, resumes and closes it and routes keys, pointer input and timer ticks to the
 * application.
 */
#include "platform/aygshell.h"
#include "platform/display.h"
#include "platform/resources.h"
#include "win/GameEngine.h"
#include "win/HostLibraries.h"
#include "win/lang/DSystem.h"
#include "win/lang/DSystemHost.h"
#include "win/microedition/lcdui/DFontHost.h"

namespace tqm::host {

namespace {

constexpr UINT kTitleString = 101;
constexpr UINT kClassString = 102;
constexpr WORD kSplashBitmap = 101;
constexpr WORD kIcon = 103;
constexpr WORD kCursor = 104;
constexpr DWORD kHideShell = SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON;
constexpr DWORD kShowShell = SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON | SHFS_SHOWSTARTICON;
// Bit 30 of a key message's lParam is set when the key was already down, which marks auto-repeat.
constexpr LPARAM kRepeatBit = LPARAM{1} << 30;
constexpr WORD kIdOk = 1;

WORD lowWord(uintptr_t value) { return static_cast<WORD>(value & 0xFFFF); }
WORD highWord(uintptr_t value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }

// The caller's id becomes the timer id and comes back as WM_TIMER's wParam. With no engine, the
// window passed is null.
bool startEngineTimer(int32_t id, uint32_t intervalMs) {
  HWND window = GameEngine::s_instance ? GameEngine::s_instance->window() : nullptr;
  return SetTimer(window, static_cast<UINT_PTR>(id), intervalMs, nullptr) != 0;
}

void stopEngineTimer(int32_t id) {
  HWND window = GameEngine::s_instance ? GameEngine::s_instance->window() : nullptr;
  KillTimer(window, static_cast<UINT_PTR>(id));
}

}  // namespace

bool GameEngine::createAppWindow(HINSTANCE instance) {
  // Strings longer than 255 characters are truncated into the 256-character buffers.
  LoadStringW(instance, kTitleString, m_title, std::size(m_title));
  LoadStringW(instance, kClassString, m_className, std::size(m_className));
  m_splashBitmap = LoadBitmapW(instance, MAKEINTRESOURCEW(kSplashBitmap));
  if (HWND running = FindWindowW(m_className, m_title)) {
    // Only one copy runs: the first comes to the front with its owned windows.
    SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(running) | 1));
    return false;
  }
  WNDCLASSW windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = &GameEngine::windowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIcon));
  windowClass.hCursor = LoadCursorW(instance, MAKEINTRESOURCEW(kCursor));
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = m_className;
  // A failed registration is recorded, so releaseHost does not unregister the class. Window
  // creation is still tried.
  m_classRegistered = RegisterClassW(&windowClass) != 0;
  m_window =
      CreateWindowExW(0, m_className, m_title, WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                      GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, instance, nullptr);
  if (!m_window) return false;
  lang::systemHost().startWindowTimer = startEngineTimer;
  lang::systemHost().stopWindowTimer = stopEngineTimer;
  lang::systemHost().engineWindow = m_window;
  microedition::lcdui::fontHost().engineWindow = m_window;
  // When the shell library supplied SHFullScreen, this hides the taskbar, input-panel button and
  // start icon; WM_DESTROY shows them again.
  if (SHFullScreenProc fullScreen = hostLibraries().shFullScreen) fullScreen(m_window, kHideShell);
  return true;
}

LRESULT GameEngine::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages that arrive while no engine exists get default handling.
  if (!s_instance) return DefWindowProcW(window, message, wParam, lParam);
  return s_instance->onMessage(window, message, wParam, lParam);
}

LRESULT GameEngine::onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
    case WM_SETTINGCHANGE: return 0;
    case WM_DESTROY:
      if (SHFullScreenProc fullScreen = hostLibraries().shFullScreen)
        fullScreen(window, kShowShell);
      return 0;
    case WM_ACTIVATE:
      // Deactivation pauses the engine, and the loop then blocks in GetMessageW instead of
      // stepping. Every other activation state resumes.
      if (lowWord(wParam) == WA_INACTIVE) {
        m_paused = true;
        pause();
      } else {
        m_paused = false;
        resume();
      }
      return 0;
    case WM_PAINT: paintSplash(window); return 0;
    // Closing only stops the loop. The window itself is destroyed later by releaseHost.
    case WM_CLOSE: m_running = 0; return 0;
    case WM_KEYDOWN:
      onKey(static_cast<uint32_t>(wParam),
            lParam & kRepeatBit ? KeyEvent::Repeat : KeyEvent::Press);
      return 0;
    case WM_KEYUP: onKey(static_cast<uint32_t>(wParam), KeyEvent::Release); return 0;
    case WM_COMMAND:
      // Only the command with identifier 1 closes the engine; other commands go to the default
      // handler.
      if (lowWord(wParam) != kIdOk) return DefWindowProcW(window, message, wParam, lParam);
      SendMessageW(window, WM_CLOSE, 0, 0);
      return 0;
    // The id is handed to DSystem, which started the timer through startEngineTimer.
    case WM_TIMER: lang::DSystem::onTimerMessage(static_cast<int32_t>(wParam)); return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: onPointer(message, wParam, lParam); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

// The splash bitmap, centred, while the splash phase lasts.
void GameEngine::paintSplash(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  if (m_splash && m_splashBitmap) {
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, m_splashBitmap);
    BITMAP bitmap{};
    GetObjectW(m_splashBitmap, sizeof bitmap, &bitmap);
    // For a 240x320 client and a 100x50 bitmap, the bitmap is drawn at (70, 135).
    BitBlt(dc, ((client.right - bitmap.bmWidth) - client.left) >> 1,
           ((client.bottom - bitmap.bmHeight) - client.top) >> 1, bitmap.bmWidth, bitmap.bmHeight,
           memory, 0, 0, SRCCOPY);
    // The memory DC's first bitmap is selected back so the splash bitmap is not still selected
    // when the DC is deleted.
    SelectObject(memory, previous);
    DeleteDC(memory);
  }
  EndPaint(window, &paint);
}

DPtr<DCanvas> GameEngine::currentCanvas() const {
  return m_display ? m_display->getCurrent() : nullptr;
}

void GameEngine::onKey(uint32_t virtualKey, KeyEvent event) {
  DPtr<DCanvas> canvas = currentCanvas();
  if (!canvas) return;
  // The smartphone and KOVS flags steer the mapping, and keys that translateKey does not map are
  // dropped.
  std::optional<int32_t> code = translateKey(virtualKey, event, {m_smartphone, m_kovsDevice});
  if (!code) return;
  switch (event) {
    case KeyEvent::Press: canvas->dispatchKeyPressed(*code); break;
    case KeyEvent::Repeat: canvas->dispatchKeyRepeated(*code); break;
    case KeyEvent::Release: canvas->dispatchKeyReleased(*code); break;
  }
}

void GameEngine::onPointer(UINT message, WPARAM wParam, LPARAM lParam) {
  // The first move after start or after a pen release only raises the count from 0 to 1. Later
  // moves reach the canvas.
  if (message == WM_MOUSEMOVE && ++m_mouseMoves < 2) return;
  DPtr<DCanvas> canvas = currentCanvas();
  int32_t x = lowWord(static_cast<uintptr_t>(lParam));
  int32_t y = highWord(static_cast<uintptr_t>(lParam));
  if (m_scale2x) {
    // With doubling on, a touch at (300, 200) reaches the canvas as (150, 100).
    x >>= 1;
    y >>= 1;
  }
  if (canvas) {
    if (message == WM_LBUTTONDOWN)
      canvas->pointerPressed(x, y);
    else if (message == WM_LBUTTONUP)
      canvas->pointerReleased(x, y);
    else if (wParam & MK_LBUTTON)
      canvas->pointerDragged(x, y);
    else
      canvas->pointerMoved(x, y);
  }
  // The count is reset even when there is no canvas, so the next move is again skipped.
  if (message == WM_LBUTTONUP) m_mouseMoves = 0;
}

}  // namespace tqm::host
