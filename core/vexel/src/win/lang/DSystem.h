#pragma once
// The runtime's system services.
#include <cstdint>

#include "common/lang/DObjectArray.h"
#include "common/lang/DPrimitiveArray.h"
#include "common/lang/DString.h"

namespace tqm::lang {

class DSystem {
 public:
  // Copies `length` elements from src[srcPos] to dst[dstPos]. A copy that would run past the
  // end of dst is cut to the room left; between two arrays it stops quietly at the end of
  // src, within one array it throws there (before dst changes), and overlapping ranges of
  // one array copy correctly either way.
  static void arraycopy(DPtr<DObjectArray> src, int32_t srcPos, DPtr<DObjectArray> dst,
                        int32_t dstPos, int32_t length);
  static void arraycopy(DPtr<DbyteArray> src, int32_t srcPos, DPtr<DbyteArray> dst, int32_t dstPos,
                        int32_t length);
  static void arraycopy(DPtr<DintArray> src, int32_t srcPos, DPtr<DintArray> dst, int32_t dstPos,
                        int32_t length);

  // The named text property, or null for a key it does not answer.
  static DPtr<DString> getProperty(DPtr<DString> key);
  // The named integer property, or -1 for a key it does not answer.
  static int32_t getIntProperty(DPtr<DString> key);
  // The same for a key written in the program, without making a string of it: play asks for
  // some every frame.
  static int32_t getIntProperty(const char16_t* key);
  // The program's folder, without a final "\", whatever its length.
  static DPtr<DString> getAppDirectory();
  // Forgets the touch-screen answer, which is otherwise worked out once per run.
  static void resetTouchScreenAnswer();

  // wallClock 0: the tick count (milliseconds since start, never wrapping); otherwise UTC
  // milliseconds since 1970-01-01.
  static int64_t currentTimeMillis(int32_t wallClock);
  static void sleep(uint32_t milliseconds);

  // Engine-window timers. `callback` runs on the main thread at every tick of an active timer.
  using TimerCallback = void (*)(int32_t id, uintptr_t data);
  // The new timer's id (1 + the largest id in use), or 0 when nothing was added.
  static int32_t addTimer(TimerCallback callback, uintptr_t data, uint32_t intervalMs,
                          bool start);
  static void removeTimer(int32_t id);
  // 1 when the timer runs afterwards, 0 for an unknown id or a timer that failed to start.
  static int32_t startTimer(int32_t id);
  static void stopTimer(int32_t id);
  // A timer message from the engine window.
  static void onTimerMessage(int32_t id);
  // The engine's teardown: every timer stopped and removed.
  static void removeAllTimers();
};

}  // namespace tqm::lang
