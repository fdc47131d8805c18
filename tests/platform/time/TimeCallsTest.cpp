/*
 * Checks the time calls against a fake clock from FakeClockScope, which starts the tick count at 0
 * and moves only by advance or Sleep, and once against the real clock.
 */
#include <gtest/gtest.h>

#include "platform/time.h"
#include "support/FakeClockScope.h"

namespace {

TEST(TimeCalls, TickCountAndCounterFollowTheInstalledClock) {
  FakeClockScope fake;
  LARGE_INTEGER frequency, counter;
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(GetTickCount(), 0u);

  fake.advance(1500);
  Sleep(25);  // a fake sleep moves the fake clock
  EXPECT_EQ(GetTickCount(), 1525u);
  ASSERT_TRUE(QueryPerformanceCounter(&counter));
  // The counter scales the clock's milliseconds by the reported frequency: at 1,000,000 per
  // second, 1525 ms gives 1,525,000.
  EXPECT_EQ(counter.QuadPart, frequency.QuadPart * 1525 / 1000);
}

TEST(TimeCalls, TickCountDoesNotWrapAfterFiftyDays) {
  FakeClockScope fake;
  const uint64_t fiftyDays = 50ull * 24 * 3600 * 1000;
  fake.advance(fiftyDays);
  EXPECT_EQ(GetTickCount(), fiftyDays);
  // Fifty days is 4,320,000,000 ms, above the largest 32-bit value, so the tick count must be kept
  // in 64 bits.
  EXPECT_GT(GetTickCount(), 0xFFFFFFFFull);
}

TEST(TimeCalls, RealClockIsMonotonicAndSleeps) {
  ULONGLONG before = GetTickCount();
  Sleep(20);
  ULONGLONG after = GetTickCount();
  EXPECT_GE(after - before, 20u);
}

TEST(TimeCalls, SystemTimeIsTheClocksUtcTime) {
  FakeClockScope fake(1234567890123);  // 2009-02-13 23:31:30.123 UTC, a Friday
  // One second on gives 31 seconds with the milliseconds still 123; wDayOfWeek counts Sunday as 0.
  fake.advance(1000);
  SYSTEMTIME now;
  GetSystemTime(&now);
  EXPECT_EQ(now.wYear, 2009);
  EXPECT_EQ(now.wMonth, 2);
  EXPECT_EQ(now.wDay, 13);
  EXPECT_EQ(now.wDayOfWeek, 5);
  EXPECT_EQ(now.wHour, 23);
  EXPECT_EQ(now.wMinute, 31);
  EXPECT_EQ(now.wSecond, 31);
  EXPECT_EQ(now.wMilliseconds, 123);

  FILETIME fileTime;
  ASSERT_TRUE(SystemTimeToFileTime(&now, &fileTime));
  uint64_t intervals = (uint64_t{fileTime.dwHighDateTime} << 32) | fileTime.dwLowDateTime;
  // FILETIME counts 100 ns intervals, so dividing by 10000 gives milliseconds.
  EXPECT_EQ(intervals / 10000 - 11644473600000ull, 1234567891123ull);
}

TEST(TimeCalls, SystemTimeToFileTimeRefusesImpossibleDates) {
  // The fields run year, month, day of week, day, hour, minute, second, milliseconds, so these are
  // the 30th of February and hour 24.
  SYSTEMTIME february30{2009, 2, 0, 30, 0, 0, 0, 0};
  SYSTEMTIME hour24{2009, 2, 0, 13, 24, 0, 0, 0};
  FILETIME fileTime;
  EXPECT_FALSE(SystemTimeToFileTime(&february30, &fileTime));
  EXPECT_FALSE(SystemTimeToFileTime(&hour24, &fileTime));
}

}  // namespace
