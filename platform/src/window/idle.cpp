// The loop sleeps a millisecond now and then; between two steps of the game such a sleep waits
// instead for whatever can give the loop work, so that the loop does not wake dozens of times
// for nothing.
#include <algorithm>
#include <optional>
#include <utility>

#include "../backend/backend.h"
#include "../system/quit_signals.h"
#include "idle.h"
#include "platform/time.h"
#include "window_system.h"

namespace platform {

namespace {

// Per thread: only the thread that gave the hint, the window system's, waits on it.
thread_local std::optional<uint64_t> t_idleUntil;

// A message or a quit is there to be taken without waiting.
bool workWaiting() {
  const windows::WindowSystem& system = windows::windowSystem();
  if (!system.queue.empty() || system.quitCode || quitSignalPending()) return true;
  return std::any_of(system.windows.begin(), system.windows.end(),
                     [](const auto& window) { return window->visible && window->needsPaint; });
}

}  // namespace

void idleUntil(uint64_t tick) { t_idleUntil = tick; }

void clearIdleHint() { t_idleUntil.reset(); }

namespace windows {

bool sleepWhileIdle(uint32_t milliseconds) {
  if (!t_idleUntil) return false;
  uint64_t deadline = *std::exchange(t_idleUntil, std::nullopt);
  if (auto timer = nextTimerDue()) deadline = std::min(deadline, *timer);
  Clock& clock = currentClock();
  const uint64_t start = clock.elapsedMicroseconds();
  if (deadline <= GetTickCount() + milliseconds || workWaiting() ||
      !currentScreenBackend().waitWhileIdle(deadline))
    return false;
  // Input may end the wait early; the sleep still lasts what was asked.
  const uint64_t asked = uint64_t{milliseconds} * 1000;
  const uint64_t slept = clock.elapsedMicroseconds() - start;
  if (slept < asked) clock.sleep(static_cast<uint32_t>((asked - slept + 999) / 1000));
  return true;
}

}  // namespace windows

}  // namespace platform
