#pragma once
// State shared by the window, message and timer calls. Main thread only.
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/window.h"

namespace platform::windows {

struct WindowClass {
  std::u16string name;
  WNDPROC procedure;
  HINSTANCE instance;
};

struct Window {
  std::u16string className;
  std::u16string title;
  WNDPROC procedure;
  DWORD style;
  DWORD exStyle;
  RECT rect;
  bool visible;
  bool needsPaint;
};

struct Timer {
  HWND window;
  UINT_PTR id;
  UINT elapse;
  TIMERPROC procedure;
  uint64_t due;
};

struct WindowSystem {
  std::vector<WindowClass> classes;
  std::list<std::unique_ptr<Window>> windows;  // in creation order
  HWND foreground = nullptr;
  std::deque<MSG> queue;
  std::vector<Timer> timers;
  UINT_PTR nextTimerId = 1;
  std::optional<int> quitCode;
};

WindowSystem& windowSystem();
Window* findWindow(HWND handle);
HWND handleOf(const Window& window);

// Makes `handle` the foreground window, telling the old one first; null leaves none active.
void activate(HWND handle);
// Queues a message as it would come from the device (keys, stylus, activation, close).
void postInput(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
// Drops the timers and queued messages of a window that is going away.
void forgetWindow(HWND handle);
// The tick count at which the next timer falls due, if any.
std::optional<uint64_t> nextTimerDue();
// Takes the next due timer as a WM_TIMER and schedules its next turn.
std::optional<MSG> takeDueTimer(HWND filter);

}  // namespace platform::windows
