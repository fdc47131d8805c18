/*
 * Emulates the device's message loop on the shared WindowSystem. PeekMessageW and GetMessageW both
 * go through takeNext. It first pumps the screen backend and quit signals, and every few
 * milliseconds serves front requests from other processes. It then offers a message in a fixed
 * order: the posted queue, a paint for a visible window that needs one, a due timer, and last the
 * quit code. Timers are a flat list that is rescheduled each time one is taken. forgetWindow drops
 * a dying window's queued messages and timers. GetMessageW blocks in the backend until a message
 * can come or the next timer is due.
 */
#include <algorithm>
#include <chrono>

#include "../backend/backend.h"
#include "../system/quit_signals.h"
#include "platform/time.h"
#include "platform/window.h"
#include "instances.h"
#include "window_system.h"

namespace platform::windows {

namespace {

// A zero minimum and maximum mean no filter. Otherwise both bounds are inclusive, so (WM_PAINT,
// WM_PAINT) selects only paints.
bool inRange(UINT message, UINT filterMin, UINT filterMax) {
  return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

// A null filter accepts messages for any window, including thread messages whose hwnd is null.
bool matches(const MSG& message, HWND filter, UINT filterMin, UINT filterMax) {
  if (filter && message.hwnd != filter) return false;
  return inRange(message.message, filterMin, filterMax);
}

MSG makeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return MSG{window, message, wParam, lParam, static_cast<DWORD>(GetTickCount()), {0, 0}};
}

// Takes the oldest matching message, so posts keep their order under any filter. With remove false
// the message is copied and left in place, as a peek needs.
std::optional<MSG> takePosted(HWND filter, UINT filterMin, UINT filterMax, bool remove) {
  auto& queue = windowSystem().queue;
  auto found = std::find_if(queue.begin(), queue.end(), [&](const MSG& message) {
    return matches(message, filter, filterMin, filterMax);
  });
  if (found == queue.end()) return std::nullopt;
  MSG message = *found;
  if (remove) queue.erase(found);
  return message;
}

// Paints are never queued. They are made from needsPaint on each call, and the first visible
// window in creation order wins. The flag stays set until the window's procedure or DefWindowProcW
// clears it, so a window that does not paint keeps getting WM_PAINT.
std::optional<MSG> takePaint(HWND filter, UINT filterMin, UINT filterMax) {
  if (!inRange(WM_PAINT, filterMin, filterMax)) return std::nullopt;
  for (auto& window : windowSystem().windows) {
    HWND handle = handleOf(*window);
    if (window->visible && window->needsPaint && (!filter || filter == handle))
      return makeMessage(handle, WM_PAINT, 0, 0);
  }
  return std::nullopt;
}

// The quit code is a single slot, so repeated PostQuitMessage calls yield one WM_QUIT carrying the
// last code. A peek leaves it set.
std::optional<MSG> takeQuit(UINT filterMin, UINT filterMax, bool remove) {
  auto& quitCode = windowSystem().quitCode;
  if (!quitCode || !inRange(WM_QUIT, filterMin, filterMax)) return std::nullopt;
  MSG message = makeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(*quitCode), 0);
  if (remove) quitCode.reset();
  return message;
}

// The loop polls about a hundred times a millisecond, far more often than a person or another
// process can do anything: the window system is asked at most once a real millisecond, other
// processes (an accept, and a read of each connection still waiting, for each published window)
// every few, whatever clock the program sees.
constexpr int64_t kOtherProcessMilliseconds = 10;

struct HostPolls {
  bool windowSystem;
  bool otherProcesses;
};

// The statics hold when each poll last ran. windowSystemAt starts at -1, so the first call pumps
// the window system. Example: after a call at 18 ms, a call at 25 ms pumps the window system (a
// new millisecond) but not other processes (7 < 10); a call at 28 ms does both.
HostPolls hostPollsDue() {
  static int64_t windowSystemAt = -1;
  static int64_t otherProcessesAt = -kOtherProcessMilliseconds;
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count();
  const HostPolls due{now != windowSystemAt, now - otherProcessesAt >= kOtherProcessMilliseconds};
  if (due.windowSystem) windowSystemAt = now;
  if (due.otherProcesses) otherProcessesAt = now;
  return due;
}

// The backend pump and quit signals run before any take, so input they post can be returned by
// this same call.
std::optional<MSG> findNext(HWND filter, UINT filterMin, UINT filterMax, bool remove) {
  const HostPolls due = hostPollsDue();
  currentScreenBackend().pumpEvents(due.windowSystem);
  serveQuitSignals();
  if (due.otherProcesses) serveFrontRequests();
  if (auto message = takePosted(filter, filterMin, filterMax, remove)) return message;
  if (auto message = takePaint(filter, filterMin, filterMax)) return message;
  // Without timers the clock need not be read.
  if (inRange(WM_TIMER, filterMin, filterMax) && !windowSystem().timers.empty()) {
    // A peek only compares the earliest due time with the clock and reports a bare WM_TIMER,
    // leaving every schedule unchanged. Only removal picks a specific timer through takeDueTimer,
    // honouring the window filter, and reschedules it.
    if (!remove) {
      auto due = nextTimerDue();
      if (due && *due <= GetTickCount()) return makeMessage(nullptr, WM_TIMER, 0, 0);
    } else if (auto message = takeDueTimer(filter)) {
      return message;
    }
  }
  return takeQuit(filterMin, filterMax, remove);
}

std::optional<MSG> takeNext(HWND filter, UINT filterMin, UINT filterMax, bool remove) {
  std::optional<MSG> message = findNext(filter, filterMin, filterMax, remove);
  // What came may give the loop work before the time the idle hint named.
  if (message) clearIdleHint();
  return message;
}

}  // namespace

void postInput(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  windowSystem().queue.push_back(makeMessage(handle, message, wParam, lParam));
}

// DestroyWindow calls this after WM_DESTROY, so messages and timers the window created while
// handling it are dropped as well.
void forgetWindow(HWND handle) {
  WindowSystem& system = windowSystem();
  std::erase_if(system.queue, [&](const MSG& message) { return message.hwnd == handle; });
  std::erase_if(system.timers, [&](const Timer& timer) { return timer.window == handle; });
}

// Gives nothing when there are no timers; GetMessageW then passes no deadline to waitForEvents.
std::optional<uint64_t> nextTimerDue() {
  std::optional<uint64_t> next;
  for (const Timer& timer : windowSystem().timers)
    if (!next || timer.due < *next) next = timer.due;
  return next;
}

// Among due timers of the filter window, or of all windows when the filter is null, takes the
// earliest; on equal due times the first in the list wins. The next turn counts from now, so
// missed turns are skipped rather than fired in a burst. Example: elapse 100, due 1000, taken at
// 1250, next due 1350. lParam carries the procedure so DispatchMessageW can call it.
std::optional<MSG> takeDueTimer(HWND filter) {
  uint64_t now = GetTickCount();
  Timer* earliest = nullptr;
  for (Timer& timer : windowSystem().timers) {
    if (timer.due > now || (filter && timer.window != filter)) continue;
    if (!earliest || timer.due < earliest->due) earliest = &timer;
  }
  if (!earliest) return std::nullopt;
  earliest->due = now + earliest->elapse;
  return makeMessage(earliest->window, WM_TIMER, earliest->id,
                     reinterpret_cast<LPARAM>(earliest->procedure));
}

}  // namespace platform::windows

using platform::windows::windowSystem;

// A null window posts a thread message and succeeds; a handle that is not a live local window
// fails.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window && !platform::windows::findWindow(window)) return FALSE;
  platform::windows::postInput(window, message, wParam, lParam);
  return TRUE;
}

void PostQuitMessage(int exitCode) { windowSystem().quitCode = exitCode; }

BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
  if (!message) return FALSE;
  auto next = platform::windows::takeNext(window, filterMin, filterMax, (remove & PM_REMOVE) != 0);
  if (!next) return FALSE;
  *message = *next;
  return TRUE;
}

// Gives -1 for a null message or a dead window, 0 for WM_QUIT and 1 otherwise. Each wait is
// bounded by the next timer's due time.
BOOL GetMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax) {
  if (!message || (window && !platform::windows::findWindow(window))) return -1;
  for (;;) {
    if (auto next = platform::windows::takeNext(window, filterMin, filterMax, true)) {
      *message = *next;
      return message->message == WM_QUIT ? 0 : 1;
    }
    // A backend with nothing left to deliver ends the wait as the platform ends a session.
    if (!platform::currentScreenBackend().waitForEvents(platform::windows::nextTimerDue())) {
      *message = platform::windows::makeMessage(nullptr, WM_QUIT, 0, 0);
      return 0;
    }
  }
}

BOOL TranslateMessage(const MSG* message) {
  return message && (message->message == WM_KEYDOWN || message->message == WM_KEYUP);
}

// A WM_TIMER with a procedure calls that procedure directly, passing the message time as its last
// argument, and skips the window procedure.
LRESULT DispatchMessageW(const MSG* message) {
  if (!message) return 0;
  if (message->message == WM_TIMER && message->lParam) {
    auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
    procedure(message->hwnd, WM_TIMER, message->wParam, message->time);
    return 0;
  }
  return SendMessageW(message->hwnd, message->message, message->wParam, message->lParam);
}

// With a null window the id passed in is ignored and a fresh one is taken from nextTimerId, so
// each call adds a timer. With a window, the timer with the same window and id is replaced and its
// interval restarts from now.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
  if (window && !platform::windows::findWindow(window)) return 0;
  auto& system = windowSystem();
  if (!window) id = system.nextTimerId++;
  uint64_t due = GetTickCount() + elapse;
  for (auto& timer : system.timers) {
    if (timer.window == window && timer.id == id) {
      timer = {window, id, elapse, procedure, due};
      return id;
    }
  }
  system.timers.push_back({window, id, elapse, procedure, due});
  return id ? id : 1;  // zero is how failure reads
}

// Matches window and id exactly, so a null window removes only the thread timer with that id.
BOOL KillTimer(HWND window, UINT_PTR id) {
  auto removed = std::erase_if(windowSystem().timers, [&](const auto& timer) {
    return timer.window == window && timer.id == id;
  });
  return removed ? TRUE : FALSE;
}
