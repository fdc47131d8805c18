#pragma once
// Time: every call reads one replaceable clock. The tick count is 64-bit milliseconds since the
// clock started and never wraps. Tests install a FakeClock and move it by hand.
#include <atomic>
#include <cstdint>

#include "platform/wintypes.h"

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;  // 1 = January
  WORD wDayOfWeek;  // 0 = Sunday
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

// 100-nanosecond intervals since 1601-01-01 UTC.
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

struct LARGE_INTEGER {
  int64_t QuadPart;
};

ULONGLONG GetTickCount();
void GetSystemTime(SYSTEMTIME* time);
BOOL SystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* fileTime);
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
void Sleep(DWORD milliseconds);

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Microseconds since the clock started; never goes back.
  virtual uint64_t elapsedMicroseconds() = 0;
  // Wall-clock time: milliseconds since 1970-01-01 UTC.
  virtual int64_t utcMilliseconds() = 0;
  virtual void sleep(uint32_t milliseconds) = 0;
};

// Starts at 0 elapsed and at the given wall-clock time; moves only when told to. A sleep moves
// it by the time slept, so code that waits by sleeping still makes progress.
class FakeClock : public Clock {
 public:
  explicit FakeClock(int64_t utcMilliseconds = 0) : m_utcStart(utcMilliseconds) {}

  void advance(uint64_t milliseconds) { m_elapsed += milliseconds * 1000; }

  uint64_t elapsedMicroseconds() override { return m_elapsed; }
  int64_t utcMilliseconds() override {
    return m_utcStart + static_cast<int64_t>(m_elapsed / 1000);
  }
  void sleep(uint32_t milliseconds) override { advance(milliseconds); }

 private:
  int64_t m_utcStart;
  std::atomic<uint64_t> m_elapsed{0};
};

// The calling thread, the window system's, has nothing to do before tick `tick` unless input
// comes. Its next Sleep of a millisecond or more, which takes the hint, may then last until
// `tick`, and no longer than until input, a message or a timer is there or the window needs
// refreshing; it still lasts the time asked. Only a backend that can wait for input makes
// use of it.
void idleUntil(uint64_t tick);
// From now on sleeps of the calling thread last as asked.
void clearIdleHint();

Clock& currentClock();
// Installs `clock` (null restores the real one) and returns the previous clock. The caller keeps
// ownership and must restore the previous clock before destroying its own.
Clock* setClock(Clock* clock);

}  // namespace platform
