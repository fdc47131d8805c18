/*
 * Checks the level encoder against hand-written bytes. Source text goes through parseLevels and
 * encodePack, or a Block goes straight through encodeBlock, and the output is compared byte for
 * byte. A block opens with its length less the two length bytes, little-endian. Byte 3 holds the
 * count of capsule bytes, then come 30 cell bytes per grid, then the capsule bytes.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "levels/LevelEncoder.h"

namespace datagen::levels {
namespace {

// Reads whitespace-separated hex pairs such as "0B E8"; an empty string gives no bytes.
Bytes hex(const std::string& text) {
  std::istringstream in(text);
  Bytes out;
  for (std::string byte; in >> byte;) out.push_back(static_cast<std::uint8_t>(std::stoi(byte, nullptr, 16)));
  return out;
}

Bytes compile(const std::string& source) {
  Report report;
  const auto levels = parseLevels(source, "levels/test.txt", report);
  // The streamed message is only evaluated on failure, so front() is never called on an empty
  // list. Encoding goes ahead either way.
  EXPECT_TRUE(report.ok()) << report.problems().front();
  return encodePack(levels);
}

const char* const kWorkedExample = R"(// one record: set A of one grid, set B of two
level 1 The worked example
set A
grid fire_g 3balls_g
..........
aaaaaaaaaa
aaaaaaaaaa
..bbbbbb..
..........
..........

set B
grid auto_n
..........
..........
..........
cccc..cccc
..........
..........
grid enlarge_g mine_g
..........
aaaBaaBaaa
ffffffffff
..........
..........
..........
)";

TEST(LevelsCompiler, WorkedExampleByteForByte) {
  const Bytes bytes = compile(kWorkedExample);
  // Set A is 35 bytes: 4 header bytes, 30 cell bytes for its one grid and one capsule byte. Its
  // length field is 0x21 = 33 = 35 - 2.
  const Bytes setA = hex(
      "21 00  01 01  00 00 00 00 00  22 22 22 22 22  22 22 22 22 22  00 33 33 33 00  00 00 00 00 00  00 00 00 00 00"
      "  92");
  // Set B is 66 bytes: 4 header bytes, 60 cell bytes for two grids and two capsule bytes, with
  // length 0x40 = 64.
  const Bytes setB = hex(
      "40 00  02 02"
      "  00 00 00 00 00  00 00 00 00 00  00 00 00 00 00  44 44 00 44 44  00 00 00 00 00  00 00 00 00 00"
      "  00 00 00 00 00  22 A2 22 2A 22  66 66 66 66 66  00 00 00 00 00  00 00 00 00 00  00 00 00 00 00"
      "  0B E8");
  Bytes expected = setA;
  expected.insert(expected.end(), setB.begin(), setB.end());
  // 35 bytes of set A plus 66 of set B.
  ASSERT_EQ(expected.size(), 101u);
  EXPECT_EQ(bytes, expected);
}

TEST(LevelsCompiler, WindowsLineEndsReadTheSame) {
  std::string crlf;
  // Each "\n" becomes "\r\n", and the parser must give the same bytes.
  for (const char* c = kWorkedExample; *c; ++c) crlf += *c == '\n' ? std::string("\r\n") : std::string(1, *c);
  EXPECT_EQ(compile(crlf), compile(kWorkedExample));
}

TEST(LevelsCompiler, EveryGlyphBecomesItsKindInItsNibble) {
  const Bytes bytes = compile(R"(level 1
grid
.#abcdfxyz
BTHG......
..........
..........
..........
..........
)");
  ASSERT_GE(bytes.size(), 11u);
  // Fourteen glyphs (the first row and four of the second) at two cells per byte fill the seven
  // bytes after the 4-byte header.
  EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 11), hex("10 32 54 76 98 BA ED"));
}

// The nibble stream moves to the next grid with 0 and stops once the grid count is passed, so
// moves after the last capsule are left out and an odd count is padded.
TEST(LevelsCompiler, CapsuleNibbles) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> capsules;  // per grid
    const char* bonusBytes;
  };
  const Case cases[] = {
      {"none", {{}, {}}, ""},
      {"one in the first grid", {{0}, {}}, "01"},
      {"only in the last grid", {{}, {}, {14}}, "00 0F"},
      {"two in the second grid", {{}, {12, 3}}, "D0 04"},
      {"one per grid", {{1}, {2}, {3}}, "02 03 04"},
  };
  for (const auto& c : cases) {
    Block block;
    for (const auto& capsules : c.capsules) block.grids.push_back(Grid{{}, capsules});
    const Bytes bytes = encodeBlock(block);
    // Each grid takes 30 cell bytes after the 4 header bytes; everything past them is the capsule
    // stream.
    const std::size_t cells = 30 * c.capsules.size();
    const Bytes bonus(bytes.begin() + 4 + static_cast<long>(cells), bytes.end());
    EXPECT_EQ(bonus, hex(c.bonusBytes)) << c.name;
    EXPECT_EQ(bytes[3], bonus.size()) << c.name;
    EXPECT_EQ(bytes[0] | bytes[1] << 8, static_cast<int>(bytes.size()) - 2) << c.name;
  }
}

TEST(LevelsCompiler, LevelWithoutSetBRepeatsSetA) {
  const Bytes bytes = compile(R"(level 1
grid ghost_b
aaaaaaaaaa
..........
..........
..........
..........
..........
)");
  ASSERT_EQ(bytes.size(), 2u * 35);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 35), Bytes(bytes.begin() + 35, bytes.end()));
}

TEST(LevelsCompiler, BlockTooLargeForItsFieldsThrows) {
  Block block;
  // 256 grids are more than the block's fields can hold, so encoding must throw.
  block.grids.resize(256);
  EXPECT_THROW(encodeBlock(block), std::length_error);
}

}  // namespace
}  // namespace datagen::levels
