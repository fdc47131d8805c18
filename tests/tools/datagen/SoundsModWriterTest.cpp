/*
 * Writes a small module with writeMod and checks its bytes at the offsets of the 4-track M.K.
 * layout. The same bytes are then loaded by the game's SoundModule, which must agree with the
 * writer on size, restart and loop start. Two further tests check the period table and the refusal
 * of order lists that the patterns cannot satisfy.
 */
#include <gtest/gtest.h>

#include "sound/ModLayout.h"
#include "sound/SoundFormat.h"
#include "sound/SoundModule.h"
#include "sounds/ModWriter.h"

namespace datagen {
namespace {

uint32_t be16(const Bytes& b, size_t at) { return b[at] << 8 | b[at + 1]; }

// The title is cut to 20 bytes. The loop of lead, bytes 2..6, is stored in words as start 1 and
// length 2.
Module tiny() {
  Module m;
  m.title = "a title longer than twenty characters";
  m.samples.push_back({"lead", std::vector<int8_t>(6, 5), 48, 2, 4});
  m.samples.push_back({"hit", {1, 2, 3}, 64, 0, 0});  // odd: padded
  m.patterns.resize(2);
  m.patterns[1][0][0] = {1, 428, 0xC, 0x20};
  m.patterns[1][63][3] = {18, 0x3FF, 0xA, 0x0F};
  m.orders = {1, 0, 1};
  m.restart = 1;
  return m;
}

TEST(SoundsModWriter, HeaderOrdersTagPatternsAndSamplesWhereThePlayerLooks) {
  const Bytes b = writeMod(tiny());
  // The 1084-byte header, two patterns of 64 rows x 4 tracks x 4 bytes, and sample data of 6 bytes
  // plus the 3 bytes of hit padded to 4.
  ASSERT_EQ(b.size(), 1084u + 2 * 1024 + 6 + 4);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 20), "a title longer than ");
  // Sample 1: name, length 3 words, volume, loop from word 1 for 2 words.
  EXPECT_EQ(std::string(b.begin() + 20, b.begin() + 24), "lead");
  EXPECT_EQ(be16(b, 42), 3u);
  EXPECT_EQ(b[44], 0);
  EXPECT_EQ(b[45], 48);
  EXPECT_EQ(be16(b, 46), 1u);
  EXPECT_EQ(be16(b, 48), 2u);
  // Sample 2 is played once: loop length 1 word; the 3 bytes take 2 words.
  EXPECT_EQ(be16(b, 72), 2u);
  EXPECT_EQ(be16(b, 76), 0u);
  EXPECT_EQ(be16(b, 78), 1u);
  // Empty slots too.
  EXPECT_EQ(be16(b, 20 + 30 * 30 + 22), 0u);
  EXPECT_EQ(be16(b, 20 + 30 * 30 + 28), 1u);
  // Song length 3 and restart 1, then the orders 1, 0, 1; unused order slots stay 0.
  EXPECT_EQ(b[950], 3);
  EXPECT_EQ(b[951], 1);
  EXPECT_EQ(b[952], 1);
  EXPECT_EQ(b[953], 0);
  EXPECT_EQ(b[954], 1);
  EXPECT_EQ(b[955], 0);
  EXPECT_EQ(std::string(b.begin() + 1080, b.begin() + 1084), "M.K.");
  // Pattern 1 follows pattern 0; a cell splits the sample number over its first and third bytes.
  const size_t p1 = 1084 + 1024;
  // Sample 1 and period 0x1AC give 0x01, 0xAC and 0x1C, 0x20. Sample 18 (0x12) puts its high
  // nibble 1 beside period 0x3 to make 0x13, and its low nibble 2 beside effect A to make 0x2A.
  EXPECT_EQ(Bytes(b.begin() + p1, b.begin() + p1 + 4), (Bytes{0x01, 0xAC, 0x1C, 0x20}));
  const size_t last = p1 + (63 * 4 + 3) * 4;
  EXPECT_EQ(Bytes(b.begin() + last, b.begin() + last + 4), (Bytes{0x13, 0xFF, 0x2A, 0x0F}));
  EXPECT_EQ(Bytes(b.end() - 4, b.end()), (Bytes{1, 2, 3, 0}));

  sound::SoundModule module;
  ASSERT_EQ(module.load(b.data(), b.size(), false), sound::kSoundOk);
  EXPECT_EQ(module.layout().fullSize, b.size());
  EXPECT_EQ(module.layout().restart, 1u);
  EXPECT_EQ(module.layout().samples[1].loopStartWords, 1u);
}

TEST(SoundsModWriter, NotePeriodsAreTheStandardOctaves) {
  EXPECT_EQ(notePeriod(1, 0), 856);
  EXPECT_EQ(notePeriod(2, 0), 428);
  EXPECT_EQ(notePeriod(2, 9), 254);
  EXPECT_EQ(notePeriod(3, 11), 113);
}

TEST(SoundsModWriter, OrdersNamingNoPatternAreAFaultOfTheBuilder) {
  Module m = tiny();
  m.orders.push_back(2);
  EXPECT_THROW(writeMod(m), std::logic_error);
  m.orders.clear();
  EXPECT_THROW(writeMod(m), std::logic_error);
}

}  // namespace
}  // namespace datagen
