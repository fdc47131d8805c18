/*
 * Keeps the engine window's timers as records in one list, each tied to the window timer of the
 * same id, which is started and stopped through the host's callbacks. A record's active flag says
 * whether its window timer runs. Window messages come back through onTimerMessage, which calls the
 * record's callback only while the record is active. Without the host's callbacks, no timer can
 * start.
 */
#include <algorithm>
#include <forward_list>
#include <limits>

#include "win/lang/DSystem.h"
#include "win/lang/DSystemHost.h"

namespace tqm::lang {

namespace {

struct TimerRecord {
  int32_t id;
  DSystem::TimerCallback callback;
  uintptr_t data;
  uint32_t intervalMs;
  bool active;
};

// Newest first.
std::forward_list<TimerRecord>& timers() {
  static std::forward_list<TimerRecord> list;
  return list;
}

TimerRecord* findTimer(int32_t id) {
  for (TimerRecord& timer : timers())
    if (timer.id == id) return &timer;
  return nullptr;
}

bool startWindowTimer(const TimerRecord& timer) {
  const auto& start = systemHost().startWindowTimer;
  return start && start(timer.id, timer.intervalMs);
}

void stopWindowTimer(const TimerRecord& timer) {
  if (systemHost().stopWindowTimer) systemHost().stopWindowTimer(timer.id);
}

}  // namespace

int32_t DSystem::addTimer(TimerCallback callback, uintptr_t data, uint32_t intervalMs,
                          bool start) {
  if (!callback) return 0;
  int64_t largest = 0;
  // Ids follow the largest in use, counted in 64 bits. With ids 1 and 3 in use the next is 4, and
  // once the list empties, ids start again at 1.
  for (const TimerRecord& timer : timers()) largest = std::max<int64_t>(largest, timer.id);
  if (largest + 1 > std::numeric_limits<int32_t>::max()) return 0;
  const auto id = static_cast<int32_t>(largest + 1);
  // The record is added inactive first, so a failed start can pop it again and leave the list
  // unchanged.
  timers().push_front({id, callback, data, intervalMs, false});
  if (start) {
    if (!startWindowTimer(timers().front())) {
      timers().pop_front();
      return 0;
    }
    timers().front().active = true;
  }
  return id;
}

void DSystem::removeTimer(int32_t id) {
  timers().remove_if([id](const TimerRecord& timer) {
    if (timer.id != id) return false;
    if (timer.active) stopWindowTimer(timer);
    return true;
  });
}

int32_t DSystem::startTimer(int32_t id) {
  TimerRecord* timer = findTimer(id);
  if (!timer) return 0;
  // An active timer is not restarted, and a failed start leaves the timer inactive.
  if (!timer->active) timer->active = startWindowTimer(*timer);
  return timer->active ? 1 : 0;
}

void DSystem::stopTimer(int32_t id) {
  TimerRecord* timer = findTimer(id);
  if (!timer || !timer->active) return;
  stopWindowTimer(*timer);
  timer->active = false;
}

void DSystem::onTimerMessage(int32_t id) {
  TimerRecord* timer = findTimer(id);
  if (!timer) return;
  // A message can still arrive for a stopped timer; its window timer is stopped again instead of
  // calling back.
  if (!timer->active) {
    stopWindowTimer(*timer);
    return;
  }
  // The callback may remove or add timers: nothing of the record is used after it.
  timer->callback(id, timer->data);
}

void DSystem::removeAllTimers() {
  for (const TimerRecord& timer : timers())
    if (timer.active) stopWindowTimer(timer);
  timers().clear();
}

}  // namespace tqm::lang
