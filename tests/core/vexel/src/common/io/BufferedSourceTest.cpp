/*
 * Drives a BufferedSource over a TrickleInputStream with 2,000 random resets, skips and reads,
 * keeping its own position and checking every returned byte, the position and available() after
 * each step.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "common/io/BufferedSource.h"
#include "support/TrickleInputStream.h"

namespace {

using tqm::io::BufferedSource;
using tqm::lang::DPtr;

// Random repositioning and reads of every size, checked against the bytes themselves; the
// stream underneath hands out few bytes per read, as a slow file may.
TEST(BufferedSourceTest, ReadsWhatLiesAtEveryPosition) {
  std::mt19937 random(3);
  std::string bytes(100000, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  DPtr<BufferedSource> source = new BufferedSource(new TrickleInputStream(bytes, 5000));
  EXPECT_EQ(source->available(), 100000);

  int64_t position = 0;
  std::string buffer(40000, '\0');
  for (int step = 0; step < 2000; ++step) {
    switch (random() % 3) {
      case 0:
        source->reset();
        position = 0;
        break;
      case 1: {
        // Distances span -30000 to 29999, so skips go both ways; the expected result is clamped to
        // the stream's ends, e.g. skipping -30000 at position 1000 must return -1000.
        const int64_t distance = static_cast<int64_t>(random() % 60000) - 30000;
        const int64_t expected = std::clamp<int64_t>(position + distance, 0, 100000) - position;
        ASSERT_EQ(source->skip(distance), expected);
        position += expected;
        break;
      }
      default: {
        // At most 40,000 bytes, the buffer's size, so a read never overruns it.
        const auto wanted = static_cast<int32_t>(1 + random() % 40000);
        const int32_t got = source->read(reinterpret_cast<int8_t*>(buffer.data()), wanted);
        // At the end a read must give -1; elsewhere it may return fewer bytes than asked, but at
        // least one.
        if (position == 100000) {
          ASSERT_EQ(got, -1);
          break;
        }
        ASSERT_GT(got, 0);
        ASSERT_LE(got, wanted);
        ASSERT_EQ(buffer.substr(0, got), bytes.substr(position, got)) << "at " << position;
        position += got;
      }
    }
    ASSERT_EQ(source->getPosition(), position);
    ASSERT_EQ(source->available(), 100000 - position);
  }
}

}  // namespace
