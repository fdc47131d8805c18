/*
 * Keeps the device's window list in one WindowSystem, made on first use with the shell's task bar
 * already in it and rebuilt by resetWindows. A handle is its Window's address, so findWindow scans
 * the list to see whether a handle is alive. Creation sends WM_CREATE, publishes the window to
 * other processes and, if visible, activates it. Destruction withdraws it, sends WM_DESTROY and
 * forgets its messages and timers. FindWindowW and SetForegroundWindow fall back to other
 * processes when no local window matches.
 */
#include <algorithm>

#include "../backend/backend.h"
#include "platform/text.h"
#include "platform/window.h"
#include "instances.h"
#include "window_system.h"

namespace platform::windows {

namespace {

LRESULT taskBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

// The shell's task bar exists on every device; it never takes the foreground.
void addTaskBar(WindowSystem& system) {
  auto bar = std::make_unique<Window>(Window{u"HHTaskBar", u"", taskBarProcedure, WS_VISIBLE, 0,
                                             RECT{0, 0, 0, 0}, true, false});
  system.windows.push_back(std::move(bar));
}

// The task bar comes first in creation order, so FindWindowW with neither class nor title finds
// it.
WindowSystem* makeWindowSystem() {
  auto* system = new WindowSystem();
  addTaskBar(*system);
  return system;
}

// Returns a reference to the pointer so resetWindows can swap in a whole new system.
WindowSystem*& systemSlot() {
  static WindowSystem* system = makeWindowSystem();
  return system;
}

const WindowClass* findClass(std::u16string_view name) {
  for (const WindowClass& windowClass : windowSystem().classes)
    if (text::equalsIgnoringCase(windowClass.name, name)) return &windowClass;
  return nullptr;
}

// Local handles are addresses of pointer-aligned Window objects, so their low bit is already clear
// and they pass through unchanged.
HWND stripOwnedBit(HWND handle) {
  return reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(handle) & ~uintptr_t{1});
}

}  // namespace

WindowSystem& windowSystem() { return *systemSlot(); }

Window* findWindow(HWND handle) {
  if (!handle) return nullptr;
  for (auto& window : windowSystem().windows)
    if (handleOf(*window) == handle) return window.get();
  return nullptr;
}

// The address is stable while the window lives because the list holds unique_ptrs. It stops being
// a valid handle once DestroyWindow removes the window.
HWND handleOf(const Window& window) {
  return reinterpret_cast<HWND>(const_cast<Window*>(&window));
}

// The foreground changes before any message is sent, so both handlers see the new state. The old
// window hears WA_INACTIVE first; a null or dead handle gets no message.
void activate(HWND handle) {
  WindowSystem& system = windowSystem();
  HWND previous = system.foreground;
  if (previous == handle) return;
  system.foreground = handle;
  if (findWindow(previous)) SendMessageW(previous, WM_ACTIVATE, WA_INACTIVE, 0);
  if (findWindow(handle)) SendMessageW(handle, WM_ACTIVATE, WA_ACTIVE, 0);
}

}  // namespace platform::windows

using platform::windows::findWindow;
using platform::windows::windowSystem;

// Fails with 0 when the name or procedure is missing or the name is taken, ignoring case. The atom
// is 0xC000 plus the class count after adding, so the first class gets 0xC001; after an
// unregister, atoms can repeat.
ATOM RegisterClassW(const WNDCLASSW* windowClass) {
  if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) return 0;
  if (platform::windows::findClass(windowClass->lpszClassName)) return 0;
  auto& classes = windowSystem().classes;
  classes.push_back({windowClass->lpszClassName, windowClass->lpfnWndProc, windowClass->hInstance});
  return static_cast<ATOM>(0xC000 + classes.size());
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
  if (!className) return FALSE;
  auto& system = windowSystem();
  auto inUse = std::any_of(system.windows.begin(), system.windows.end(), [&](auto& window) {
    return platform::text::equalsIgnoringCase(window->className, className);
  });
  if (inUse) return FALSE;
  auto found = std::find_if(system.classes.begin(), system.classes.end(), [&](auto& entry) {
    return platform::text::equalsIgnoringCase(entry.name, className);
  });
  if (found == system.classes.end()) return FALSE;
  system.classes.erase(found);
  return TRUE;
}

// The window joins the list before WM_CREATE so its procedure can already use the handle. The
// later findWindow catches a procedure that destroyed its own window during WM_CREATE. A window
// created visible starts out needing a paint.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y,
                     int width, int height, HWND, HMENU, HINSTANCE, LPVOID) {
  if (!className) return nullptr;
  const platform::windows::WindowClass* windowClass = platform::windows::findClass(className);
  if (!windowClass) return nullptr;
  bool visible = (style & WS_VISIBLE) != 0;
  auto window = std::make_unique<platform::windows::Window>(platform::windows::Window{
      windowClass->name, title ? title : u"", windowClass->procedure, style, exStyle,
      RECT{x, y, x + width, y + height}, visible, visible});
  HWND handle = platform::windows::handleOf(*window);
  windowSystem().windows.push_back(std::move(window));
  if (SendMessageW(handle, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  if (!findWindow(handle)) return nullptr;
  platform::windows::publishWindow(handle, windowClass->name, title ? title : u"");
  if (visible) {
    platform::currentScreenBackend().showWindow();
    platform::windows::activate(handle);
  }
  return handle;
}

// Withdrawal comes before WM_DESTROY. The foreground is cleared without sending WM_ACTIVATE.
BOOL DestroyWindow(HWND handle) {
  if (!findWindow(handle)) return FALSE;
  platform::windows::withdrawWindow(handle);
  SendMessageW(handle, WM_DESTROY, 0, 0);
  auto& system = windowSystem();
  if (system.foreground == handle) system.foreground = nullptr;
  platform::windows::forgetWindow(handle);
  system.windows.remove_if(
      [&](auto& window) { return platform::windows::handleOf(*window) == handle; });
  return TRUE;
}

BOOL IsWindow(HWND handle) { return findWindow(handle) ? TRUE : FALSE; }

// Searches local windows in creation order; a null class or title matches any, the class ignoring
// case and the title not. Only when both are given does it ask other processes.
HWND FindWindowW(LPCWSTR className, LPCWSTR title) {
  for (auto& window : windowSystem().windows) {
    if (className && !platform::text::equalsIgnoringCase(window->className, className)) continue;
    if (title && window->title != title) continue;
    return platform::windows::handleOf(*window);
  }
  if (!className || !title) return nullptr;
  return platform::windows::findOtherProcessWindow(className, title);
}

BOOL SetForegroundWindow(HWND handle) {
  handle = platform::windows::stripOwnedBit(handle);
  if (!findWindow(handle))
    return platform::windows::bringOtherProcessWindowToFront(handle) ? TRUE : FALSE;
  platform::windows::activate(handle);
  return TRUE;
}

HWND GetForegroundWindow() { return windowSystem().foreground; }

// Returns the previous visibility. Every command except SW_HIDE shows the window, and becoming
// visible asks for a paint.
BOOL ShowWindow(HWND handle, int command) {
  platform::windows::Window* window = findWindow(handle);
  if (!window) return FALSE;
  BOOL wasVisible = window->visible ? TRUE : FALSE;
  window->visible = command != SW_HIDE;
  if (window->visible && !wasVisible) {
    window->needsPaint = true;
    platform::currentScreenBackend().showWindow();
  }
  return wasVisible;
}

BOOL UpdateWindow(HWND handle) {
  platform::windows::Window* window = findWindow(handle);
  if (!window) return FALSE;
  if (window->visible && window->needsPaint) SendMessageW(handle, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
  platform::windows::Window* window = findWindow(handle);
  if (!window) return FALSE;
  window->rect = {x, y, x + width, y + height};
  if (repaint) window->needsPaint = true;
  return TRUE;
}

BOOL GetClientRect(HWND handle, RECT* rect) {
  platform::windows::Window* window = findWindow(handle);
  if (!window || !rect) return FALSE;
  *rect = {0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
  return TRUE;
}

BOOL InvalidateRect(HWND handle, const RECT*, BOOL) {
  platform::windows::Window* window = findWindow(handle);
  if (!window) return FALSE;
  window->needsPaint = true;
  return TRUE;
}

LONG_PTR GetWindowLongW(HWND handle, int index) {
  platform::windows::Window* window = findWindow(handle);
  if (!window) return 0;
  if (index == GWL_WNDPROC) return reinterpret_cast<LONG_PTR>(window->procedure);
  if (index == GWL_EXSTYLE) return window->exStyle;
  return 0;
}

LONG_PTR SetWindowLongW(HWND handle, int index, LONG_PTR value) {
  platform::windows::Window* window = findWindow(handle);
  if (!window) return 0;
  // The previous value is read first; a null procedure is refused, leaving the old one, and an
  // unknown index gives 0.
  LONG_PTR previous = GetWindowLongW(handle, index);
  if (index == GWL_WNDPROC) {
    if (!value) return 0;
    window->procedure = reinterpret_cast<WNDPROC>(value);
  } else if (index == GWL_EXSTYLE) {
    window->exStyle = static_cast<DWORD>(value);
  } else {
    return 0;
  }
  return previous;
}

LRESULT DefWindowProcW(HWND handle, UINT message, WPARAM, LPARAM) {
  if (message == WM_CLOSE) DestroyWindow(handle);
  // A window that does not paint is taken as painted, or WM_PAINT would never stop coming.
  if (message == WM_PAINT) {
    if (platform::windows::Window* window = findWindow(handle)) window->needsPaint = false;
  }
  return 0;
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam) {
  return procedure ? procedure(window, message, wParam, lParam) : 0;
}

LRESULT SendMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  platform::windows::Window* window = findWindow(handle);
  if (!window) return 0;
  return window->procedure(handle, message, wParam, lParam);
}

namespace platform {

// Withdraws every listed window, including ones never published, and releases held names. It then
// deletes the system without sending WM_DESTROY and builds a fresh one with a new task bar, so
// earlier handles stop matching.
void resetWindows() {
  for (auto& window : windows::windowSystem().windows)
    windows::withdrawWindow(windows::handleOf(*window));
  windows::releaseHeldNames();
  delete windows::systemSlot();
  windows::systemSlot() = windows::makeWindowSystem();
}

}  // namespace platform
