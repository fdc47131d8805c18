/*
 * Tests a fixed-capacity ring buffer of bytes with the held bytes placed on both sides of the wrap
 * point. write copies in as much as fits, read returns held bytes in order, and grow, findLineFeed
 * and the write-region calls are also checked. bufferAt sets a chosen read position by writing and
 * reading readIndex filler bytes before writing the bytes to hold. getWriteRegion gives direct
 * access and locks the buffer until commitWrite; while it is locked, reads, writes, growth and
 * clear are refused.
 */
#include "common/util/DCyclicBuf.h"

#include <gtest/gtest.h>

#include <string>

using tqm::lang::DPtr;
using tqm::util::DCyclicBuf;

namespace {

// Returns write's result: the number of bytes taken, or -1 when the buffer is locked.
int32_t put(DCyclicBuf& buf, const std::string& bytes) {
  return buf.write(reinterpret_cast<const int8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
}

std::string take(DCyclicBuf& buf, int32_t length) {
  std::string out(static_cast<size_t>(length), '\0');
  int32_t n = buf.read(reinterpret_cast<int8_t*>(out.data()), length);
  // A negative count from read, as when the buffer is locked, is treated as nothing read.
  out.resize(n < 0 ? 0 : static_cast<size_t>(n));
  return out;
}

// A buffer of `capacity` whose held bytes start at `readIndex`.
DPtr<DCyclicBuf> bufferAt(int32_t capacity, int32_t readIndex, const std::string& held) {
  DPtr<DCyclicBuf> buf = new DCyclicBuf(capacity);
  put(*buf, std::string(static_cast<size_t>(readIndex), '.'));
  take(*buf, readIndex);
  put(*buf, held);
  return buf;
}

TEST(DCyclicBufTest, HeldBytesComeBackInOrderWhereverTheyWrap) {
  struct Case {
    int32_t capacity, readIndex;
    std::string held;
  } cases[] = {{8, 0, "abcdefgh"}, {8, 5, "abcdef"}, {8, 7, "abcdefgh"}, {8, 3, ""}, {4, 3, "ab"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.readIndex);
    DPtr<DCyclicBuf> buf = bufferAt(c.capacity, c.readIndex, c.held);
    EXPECT_EQ(buf->getCount(), static_cast<int32_t>(c.held.size()));
    EXPECT_EQ(take(*buf, 100), c.held);
    EXPECT_EQ(buf->getCount(), 0);
    EXPECT_EQ(buf->readByte(), -1);
  }
}

TEST(DCyclicBufTest, WriteTakesOnlyTheFreeSpace) {
  DPtr<DCyclicBuf> buf = bufferAt(8, 6, "abcde");
  // Five of eight slots are held, so only three of the ten bytes fit; once the buffer is full, a
  // further write takes none.
  EXPECT_EQ(put(*buf, "0123456789"), 3);
  EXPECT_EQ(put(*buf, "x"), 0);
  EXPECT_EQ(take(*buf, 3), "abc");
  EXPECT_EQ(take(*buf, 100), "de012");
}

TEST(DCyclicBufTest, GrowWhileWrappedKeepsOrderAndStartsAtZero) {
  DPtr<DCyclicBuf> buf = bufferAt(8, 5, "abcdefgh");
  // grow returns the new capacity, 8 + 4 = 12, and moves the held bytes to index 0 so they no
  // longer wrap.
  EXPECT_EQ(buf->grow(4), 12);
  EXPECT_EQ(buf->getReadIndex(), 0);
  EXPECT_EQ(put(*buf, "ijkl"), 4);
  EXPECT_EQ(take(*buf, 100), "abcdefghijkl");

  DPtr<DCyclicBuf> full = bufferAt(4, 2, "wxyz");
  EXPECT_EQ(full->grow(0), 4);  // nothing to add: the bytes move to the start, the next write wraps
  EXPECT_EQ(take(*full, 100), "wxyz");
}

// The expected value is an index into storage, not an offset from the read position: {5, "a\nb\n"}
// puts the first line feed at 5 + 1 = 6, and {6, "ab\ncd"} wraps it to 0.
TEST(DCyclicBufTest, LineFeedSearchFindsTheFirstOneAcrossTheWrap) {
  struct Case {
    int32_t readIndex;
    std::string held;
    int32_t expected;
  } cases[] = {
      {0, "\nabc", 0},      {0, "a\nbc", 1},      {6, "ab\ncd", 0},  // wrapped: position 0
      {6, "abc\nd\n", 1},   {5, "a\nb\n", 6},     {3, "abcd", -1},
      {0, "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    EXPECT_EQ(bufferAt(8, c.readIndex, c.held)->findLineFeed(), c.expected);
  }
  // Bytes already read are not searched.
  DPtr<DCyclicBuf> buf = bufferAt(8, 0, "a\nbc");
  take(*buf, 2);
  EXPECT_EQ(buf->findLineFeed(), -1);
}

TEST(DCyclicBufTest, WriteRegionRunsToTheOldestByteOrTheEnd) {
  DPtr<DCyclicBuf> buf = bufferAt(8, 5, "abcdef");  // held at 5..7 and 0..2
  DCyclicBuf::Region region = buf->getWriteRegion();
  // Held bytes run from 5 round to 2, so the free slots are 3 and 4; the region stops at the
  // oldest byte, giving length 2.
  EXPECT_EQ(region.length, 2);
  EXPECT_TRUE(buf->isLocked());
  region.data[0] = 'g';
  buf->commitWrite(5);  // more than the region: only the region counts
  EXPECT_FALSE(buf->isLocked());
  EXPECT_EQ(buf->getCount(), 8);
  EXPECT_EQ(buf->getWriteRegion().data, nullptr);  // full
  EXPECT_EQ(take(*buf, 7), "abcdefg");
}

TEST(DCyclicBufTest, LockedBufferRefusesReadsWritesAndGrowth) {
  DPtr<DCyclicBuf> buf = bufferAt(8, 0, "abc");
  DCyclicBuf::Region region = buf->getWriteRegion();
  // With nothing wrapped, the region runs from 3 to the end of storage, 5 bytes; a second request
  // while locked gets length 0.
  ASSERT_EQ(region.length, 5);
  EXPECT_EQ(buf->getWriteRegion().length, 0);
  EXPECT_EQ(take(*buf, 1), "");
  EXPECT_EQ(put(*buf, "x"), -1);
  // While the region is out, grow answers -1 and clear answers false.
  EXPECT_EQ(buf->grow(8), -1);
  EXPECT_FALSE(buf->clear());
  buf->commitWrite(0);  // unlocks without taking anything
  EXPECT_EQ(take(*buf, 100), "abc");
}

TEST(DCyclicBufTest, CommitWithoutARegionDoesNothing) {
  DPtr<DCyclicBuf> buf = bufferAt(8, 0, "abc");
  buf->commitWrite(4);
  EXPECT_EQ(buf->getCount(), 3);
  EXPECT_EQ(take(*buf, 100), "abc");
}

}  // namespace
