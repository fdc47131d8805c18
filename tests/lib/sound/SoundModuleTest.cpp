/*
 * Checks that a tracker-module image is read into a ModLayout, and when it is refused.
 * modTrackCount turns the four tag bytes at offset 1080 into a track count, where 0 means the tag
 * is not recognised. SoundModule::load reads the 1084-byte header, the patterns after it and the
 * sample data after those, and returns kSoundOk, kSoundUnsupported or kSoundNoImage. Most images
 * come from ModBuilder, but some tests patch header bytes directly: the song length at 950, the
 * restart order at 951 and the order list from 952.
 */
#include <gtest/gtest.h>

#include "support/SoundFiles.h"
#include "sound/ModLayout.h"
#include "sound/SoundFormat.h"
#include "sound/SoundModule.h"

namespace {

using namespace sound;
using namespace sound_test;

TEST(ModLayout, TagNamesTheTrackCount) {
  struct Case {
    const char* tag;
    uint32_t tracks;
  };
  // "M.K." and "M!K!" mean four tracks, a digit before "CHN" or two digits before "CH" give that
  // count, and "FLT4", a non-digit, a zero count or an all-zero tag give 0.
  const Case cases[] = {{"M.K.", 4},  {"M!K!", 4},  {"6CHN", 6},  {"8CHN", 8},  {"9CHN", 9},
                        {"10CH", 10}, {"19CH", 19}, {"32CH", 32}, {"33CH", 33}, {"FLT4", 0},
                        {"xCHN", 0},  {"0CHN", 0},  {"\0\0\0\0", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(modTrackCount(reinterpret_cast<const uint8_t*>(c.tag)), c.tracks) << c.tag;
  }
}

TEST(SoundModule, ReadsTheLayout) {
  // The 64 bytes of square wave give lengthWords 32, so the module stores sample lengths in 16-bit
  // words.
  ModSample looped{squareWave(64), 3, 40, 4, 8};
  Bytes mod = ModBuilder(4)
                  .sample(1, looped)
                  .sample(2, {squareWave(10)})
                  .orders({0, 2, 1})
                  .restart(1)
                  .build();
  SoundModule module;
  ASSERT_EQ(module.load(mod.data(), mod.size(), false), kSoundOk);
  const ModLayout& layout = module.layout();
  EXPECT_EQ(layout.tracks, 4u);
  EXPECT_EQ(layout.songLength, 3u);
  EXPECT_EQ(layout.restart, 1u);
  EXPECT_EQ(layout.patternCount, 3u);
  EXPECT_EQ(layout.samples[1].lengthWords, 32u);
  EXPECT_EQ(layout.samples[1].finetune, 3u);
  EXPECT_EQ(layout.samples[1].volume, 40u);
  EXPECT_EQ(layout.samples[1].loopLengthWords, 8u);
  // Orders 0, 2, 1 name patterns up to 2, so three 1024-byte patterns follow the header: 1084 + 3
  // * 1024. Sample 2 starts 64 bytes later, after sample 1.
  EXPECT_EQ(layout.sampleOffsets[1], 1084u + 3 * 1024);
  EXPECT_EQ(layout.sampleOffsets[2], 1084u + 3 * 1024 + 64);
  EXPECT_EQ(layout.fullSize, mod.size());
  // Loaded without a copy, the module points into the caller's image, which must outlive it.
  EXPECT_EQ(module.data(), mod.data());
  EXPECT_EQ(module.rate, 44100u);
}

TEST(SoundModule, SongLengthAndRestartAreKeptInRange) {
  Bytes mod = ModBuilder(4).orders({0, 0}).build();
  // A song length of 200 is clamped to 128. The restart value 127 reads as 0, even though it is
  // below the clamped length.
  mod[950] = 200;
  mod[951] = 127;
  SoundModule module;
  ASSERT_EQ(module.load(mod.data(), mod.size(), true), kSoundOk);
  EXPECT_EQ(module.layout().songLength, 128u);
  EXPECT_EQ(module.layout().restart, 0u);
  mod[950] = 2;
  // With a song length of 2, a restart of 2 is out of range and becomes 0, while a restart of 1
  // (the last order) is kept.
  mod[951] = 2;  // not below the song length
  ASSERT_EQ(module.load(mod.data(), mod.size(), true), kSoundOk);
  EXPECT_EQ(module.layout().restart, 0u);
  mod[951] = 1;  // the last order
  ASSERT_EQ(module.load(mod.data(), mod.size(), true), kSoundOk);
  EXPECT_EQ(module.layout().restart, 1u);
}

// Orders past the song's end may name patterns the file stores anyway; the file's size tells.
TEST(SoundModule, CountsPatternsTheFileStores) {
  ModBuilder builder(4);
  builder.sample(1, {squareWave(20)}).orders({0, 1, 2});
  Bytes all = builder.build();
  all[950] = 1;  // song length 1, but patterns 0..2 are stored
  SoundModule module;
  ASSERT_EQ(module.load(all.data(), all.size(), false), kSoundOk);
  // The pattern count comes from what the image stores (patterns 0..2), not only from the one
  // order in the song, so sample 1 still begins after three patterns.
  EXPECT_EQ(module.layout().patternCount, 3u);
  EXPECT_EQ(module.layout().sampleOffsets[1], 1084u + 3 * 1024);

  Bytes songOnly = ModBuilder(4).sample(1, {squareWave(20)}).orders({0}).build();
  songOnly[953] = 5;  // an unused order naming a pattern the file does not hold
  ASSERT_EQ(module.load(songOnly.data(), songOnly.size(), false), kSoundOk);
  // The image holds only one pattern, so the order naming pattern 5 is not counted, and sample 1
  // follows that single pattern.
  EXPECT_EQ(module.layout().patternCount, 1u);
  EXPECT_EQ(module.layout().sampleOffsets[1], 1084u + 1024);
}

TEST(SoundModule, TruncatedSampleDataPlaysAsSilence) {
  Bytes mod = ModBuilder(4).sample(1, {squareWave(100)}).build();
  // Cutting 60 bytes off a 100-byte sample leaves its first 40 bytes.
  size_t cut = mod.size() - 60;
  SoundModule module;
  ASSERT_EQ(module.load(mod.data(), cut, false), kSoundOk);
  // A truncated image is copied into a buffer the module owns, with the missing sample bytes
  // filled with zeros.
  EXPECT_TRUE(module.ownsData());
  const uint8_t* sample = module.data() + module.layout().sampleOffsets[1];
  EXPECT_EQ(sample[39], mod[cut - 1]);
  EXPECT_EQ(sample[40], 0);
  EXPECT_EQ(sample[99], 0);
}

// A 1083-byte image is one byte short of the header. 1084 + 2 * 1024 - 1 is one byte short of two
// patterns. "FLT4" is a tag that modTrackCount rejects.
TEST(SoundModule, RefusesWhatIsNotAModule) {
  Bytes mod = ModBuilder(4).orders({0, 1}).build();
  Bytes badTag = mod;
  std::memcpy(&badTag[1080], "FLT4", 4);
  struct Case {
    const char* what;
    const Bytes* bytes;
    size_t length;
  };
  const Case cases[] = {
      {"header cut short", &mod, 1083},
      {"patterns cut short", &mod, 1084 + 2 * 1024 - 1},
      {"unknown tag", &badTag, badTag.size()},
  };
  for (const Case& c : cases) {
    SoundModule module;
    EXPECT_EQ(module.load(c.bytes->data(), c.length, true), kSoundUnsupported) << c.what;
    // A refused load leaves no data behind, even when a copy was asked for.
    EXPECT_EQ(module.data(), nullptr) << c.what;
  }
  SoundModule module;
  // A null image gives kSoundNoImage, whatever length comes with it.
  EXPECT_EQ(module.load(nullptr, 2000, true), kSoundNoImage);
}

}  // namespace
