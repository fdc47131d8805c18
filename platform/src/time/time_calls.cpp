/*
 * Answers the Windows time calls from the program's clock. Tick counts and the performance counter
 * come from its elapsed microseconds, and the system time from its UTC milliseconds. Sleep first
 * offers the wait to the idle wait.
 */
#include <chrono>

#include "../window/idle.h"
#include "platform/time.h"

namespace {

using namespace std::chrono;

// Milliseconds between 1601-01-01 and 1970-01-01.
constexpr int64_t kFileTimeEpochOffsetMs = 11644473600000LL;
constexpr int64_t kPerformanceFrequency = 1000000;  // the counter counts microseconds

}  // namespace

// Microseconds are truncated, so 1999 µs gives tick 1.
ULONGLONG GetTickCount() { return platform::currentClock().elapsedMicroseconds() / 1000; }

void GetSystemTime(SYSTEMTIME* time) {
  sys_time<milliseconds> now{milliseconds(platform::currentClock().utcMilliseconds())};
  sys_days day = floor<days>(now);
  year_month_day date{day};
  // hh_mm_ss splits the time within the day: 45296789 ms gives 12:34:56.789.
  hh_mm_ss clock{now - day};
  time->wYear = static_cast<WORD>(static_cast<int>(date.year()));
  time->wMonth = static_cast<WORD>(static_cast<unsigned>(date.month()));
  // c_encoding counts Sunday as 0, as wDayOfWeek does.
  time->wDayOfWeek = static_cast<WORD>(weekday(day).c_encoding());
  time->wDay = static_cast<WORD>(static_cast<unsigned>(date.day()));
  time->wHour = static_cast<WORD>(clock.hours().count());
  time->wMinute = static_cast<WORD>(clock.minutes().count());
  time->wSecond = static_cast<WORD>(clock.seconds().count());
  time->wMilliseconds = static_cast<WORD>(clock.subseconds().count());
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* fileTime) {
  year_month_day date{year(time->wYear), month(time->wMonth), day(time->wDay)};
  // date.ok() rejects a month or day out of range, such as 31 April, before any arithmetic is
  // done.
  if (!date.ok() || time->wYear < 1601 || time->wHour > 23 || time->wMinute > 59 ||
      time->wSecond > 59 || time->wMilliseconds > 999)
    return FALSE;
  milliseconds sinceUnixEpoch = sys_days(date).time_since_epoch() + hours(time->wHour) +
                                minutes(time->wMinute) + seconds(time->wSecond) +
                                milliseconds(time->wMilliseconds);
  // FILETIME counts 100-ns intervals since 1601, which is 10000 per millisecond. The 64-bit value
  // is then split into its two halves.
  uint64_t intervals = static_cast<uint64_t>(sinceUnixEpoch.count() + kFileTimeEpochOffsetMs) * 10000;
  fileTime->dwLowDateTime = static_cast<DWORD>(intervals);
  fileTime->dwHighDateTime = static_cast<DWORD>(intervals >> 32);
  return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  count->QuadPart = static_cast<int64_t>(platform::currentClock().elapsedMicroseconds());
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  frequency->QuadPart = kPerformanceFrequency;
  return TRUE;
}

void Sleep(DWORD milliseconds) {
  // A zero sleep skips the idle path and goes straight to the clock.
  if (milliseconds > 0 && platform::windows::sleepWhileIdle(milliseconds)) return;
  platform::currentClock().sleep(milliseconds);
}
