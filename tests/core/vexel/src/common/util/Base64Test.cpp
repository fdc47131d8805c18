#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/util/Base64.h"

using tqm::util::Base64;

namespace {

// Encodes `count` bytes 0, 1, 2 ... into a buffer of exactly the documented size, filled with
// a marker so that a missing clear or a write past the end shows.
std::string encodeCounting(int32_t count) {
  std::vector<uint8_t> bytes(count);
  for (int32_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(i);
  const int32_t chars = 4 * ((count + 2) / 3);
  std::vector<char> out(chars + 2 * (chars / 76) + 1, '#');
  Base64::encode(bytes.data(), count, out.data());
  EXPECT_EQ(out.back(), '\0');
  return std::string(out.data());
}

TEST(Base64Test, PaddingAndLineBreaks) {
  const std::string line1 =
      "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKiss"
      "LS4vMDEyMzQ1Njc4";
  ASSERT_EQ(line1.size(), 76u);
  EXPECT_EQ(encodeCounting(0), "");
  EXPECT_EQ(encodeCounting(1), "AA==");
  EXPECT_EQ(encodeCounting(2), "AAE=");
  EXPECT_EQ(encodeCounting(3), "AAEC");
  // Nineteen groups, the last of them partial: no line break.
  EXPECT_EQ(encodeCounting(56), line1.substr(0, 75) + "=");
  EXPECT_EQ(encodeCounting(57), line1 + "\r\n");
  EXPECT_EQ(encodeCounting(58), line1 + "\r\nOQ==");
  const std::string twoLines = encodeCounting(114);
  EXPECT_EQ(twoLines.size(), 2 * 78u);
  EXPECT_EQ(twoLines.substr(76, 2), "\r\n");
  EXPECT_EQ(twoLines.substr(154), "\r\n");
}

TEST(Base64Test, Alphabet) {
  const uint8_t bytes[] = {0xFB, 0xFF, 0xBF, 'M', 'a', 'n'};
  char out[9];
  Base64::encode(bytes, 6, out);
  EXPECT_STREQ(out, "+/+/TWFu");
}

}  // namespace
