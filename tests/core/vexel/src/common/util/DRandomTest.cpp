/*
 * Fixes DRandom's output. A generator seeded from a faked tick count of 0 gives a known sequence,
 * setSeed restarts a sequence, and a default-built generator matches one seeded with the current
 * tick count. Seeds that differ only above bit 47 give the same numbers.
 */
#include <gtest/gtest.h>

#include "common/lang/DPtr.h"
#include "common/util/DRandom.h"
#include "support/FakeClockScope.h"

namespace {

using tqm::lang::DPtr;
using tqm::util::DRandom;

TEST(DRandom, KnownSequenceFromAClockReadingOfZero) {
  FakeClockScope fake;  // the tick count reads 0
  DPtr<DRandom> random = new DRandom();
  EXPECT_EQ(random->nextInt(), -1155484576);
  EXPECT_EQ(random->nextInt(), -723955400);
  EXPECT_EQ(random->nextInt(), 1033096058);
}

TEST(DRandom, SeedingRestartsTheSequence) {
  DPtr<DRandom> random = new DRandom(0);
  int32_t first = random->nextInt();
  random->nextInt();
  random->setSeed(0);
  EXPECT_EQ(random->nextInt(), first);

  FakeClockScope fake;
  fake.advance(123456);
  DPtr<DRandom> fromClock = new DRandom();
  DPtr<DRandom> seeded = new DRandom(123456);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(fromClock->nextInt(), seeded->nextInt());
}

TEST(DRandom, OnlyFortyEightBitsOfTheSeedCount) {
  DPtr<DRandom> low = new DRandom(5);
  // Adding 2^48 changes no output, so only the seed's low 48 bits take part.
  DPtr<DRandom> high = new DRandom(5 + (int64_t{1} << 48));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(low->nextInt(), high->nextInt());
}

}  // namespace
