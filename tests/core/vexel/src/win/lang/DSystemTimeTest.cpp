/*
 * Checks DSystem::currentTimeMillis against a fake platform clock. Argument 0 reads the tick
 * count, which must equal GetTickCount and keep rising past 32 bits, while 1 or -1 read
 * milliseconds since 1970. Sleep advances that same clock, and a last test uses the real clock.
 */
#include <gtest/gtest.h>

#include "platform/time.h"
#include "support/FakeClockScope.h"
#include "win/lang/DSystem.h"

namespace {

using tqm::lang::DSystem;

TEST(DSystemTime, TickClockIsThePlatformTickCountAndNeverWraps) {
  FakeClockScope fake;
  fake.advance(1234);
  EXPECT_EQ(DSystem::currentTimeMillis(0), 1234);
  EXPECT_EQ(static_cast<uint64_t>(DSystem::currentTimeMillis(0)), GetTickCount());

  // Past 2^32 ms (49.7 days) the step clock must keep moving forward.
  int64_t before = DSystem::currentTimeMillis(0);
  fake.advance(50ull * 24 * 3600 * 1000);
  EXPECT_GT(DSystem::currentTimeMillis(0), before);
  // 0xFFFFFFFF is 2^32 - 1 ms, so after 50 days a 32-bit count would have wrapped below it.
  EXPECT_GT(DSystem::currentTimeMillis(0), int64_t{0xFFFFFFFF});
  EXPECT_EQ(static_cast<uint64_t>(DSystem::currentTimeMillis(0)), GetTickCount());
}

TEST(DSystemTime, WallClockIsUtcSince1970) {
  FakeClockScope fake(1234567890123);
  EXPECT_EQ(DSystem::currentTimeMillis(1), 1234567890123);
  fake.advance(877);
  // 1234567890123 plus the 877 ms advanced is 1234567891000, and -1 reads the same wall clock as
  // 1.
  EXPECT_EQ(DSystem::currentTimeMillis(-1), 1234567891000);
}

TEST(DSystemTime, SleepUsesThePlatformClock) {
  FakeClockScope fake;
  DSystem::sleep(42);
  EXPECT_EQ(DSystem::currentTimeMillis(0), 42);
}

TEST(DSystemTime, RealTickClockMovesForward) {
  int64_t before = DSystem::currentTimeMillis(0);
  DSystem::sleep(5);
  EXPECT_GE(DSystem::currentTimeMillis(0) - before, 5);
}

}  // namespace
