/*
 * Checks the text readers that turn tune sources into Module values and effect sources into WAV
 * bytes. Tunes name samples defined by [sample] and [voice] sections, then give each pattern track
 * as 64 steps in bars split by "|", where "%" repeats the previous bar. The error suites check
 * only the first problem reported, so each broken body holds just one fault: otherwise-valid
 * tracks come to exactly 64 steps. The last test measures where notes fall in time within a
 * rendered effect.
 */
#include <gtest/gtest.h>

#include <string>

#include "sounds/EffectSource.h"
#include "sounds/TuneSource.h"

namespace datagen {
namespace {

// Two samples for every tune in this file: bass is sample 1 and kick is sample 2, numbered in the
// order they are defined.
const std::string kSamples = R"(
[sample bass]
volume = 40
length = 0.1
[voice]
wave = saw
notes = C3
[sample kick]
base = C-3
length = 0.05
[voice]
wave = noise
)";

// Repeats `bar` `count` times, each followed by " | ". For example, bars("x", 2) gives "x | x | ".
std::string bars(const std::string& bar, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += bar + " | ";
  return out;
}

TEST(SoundsTuneSource, StepsBecomeCellsWithSampleNumbersPeriodsAndEffects) {
  // The order "b a b" numbers b before a. Track 1 of a is one 4-step bar repeated 15 times. Track
  // 2 of b is a 16-step bar given on two lines, and the second line repeats it 3 times: 64 steps
  // in all.
  const std::string text = "[song]\norder = b a b\n" + kSamples + R"(
[pattern a]
1 = C-2:bass . D#3 ./A04 | % | % | % | % | % | % | % | % | % | % | % | % | % | % | %
[pattern b]
2 = kick/F7D . . C-1/C20  . . . .  . . . .  . . . .
2 = % | % | %
)";
  Report report;
  const Module m = readTune(text, "t.tune", report);
  ASSERT_TRUE(report.ok()) << report.problems().front();
  ASSERT_EQ(m.patterns.size(), 2u);  // numbered by first play: b is 0
  EXPECT_EQ(m.orders, (std::vector<uint8_t>{0, 1, 0}));
  ASSERT_EQ(m.samples.size(), 2u);
  EXPECT_EQ(m.samples[0].volume, 40);
  EXPECT_EQ(m.samples[0].data.size(), 837u);  // 0.1 s at the rate C-2 plays
  EXPECT_EQ(m.samples[1].data.size(), 837u);  // 0.05 s at twice that rate

  const ModPattern& a = m.patterns[1];
  // Rows 0 and 60 are the first and last copies of the bar, so the "%" repeats copy it whole.
  for (int bar : {0, 15}) {
    const int r = 4 * bar;
    EXPECT_EQ(a[r][0].sample, 1);
    EXPECT_EQ(a[r][0].period, 428);
    EXPECT_EQ(a[r + 1][0].period, 0);
    EXPECT_EQ(a[r + 2][0].sample, 1);  // the track's sample goes on
    EXPECT_EQ(a[r + 2][0].period, 180);
    EXPECT_EQ(a[r + 3][0].sample, 0);
    EXPECT_EQ(a[r + 3][0].effect, 0xA);
    EXPECT_EQ(a[r + 3][0].param, 0x04);
  }
  // In pattern b the C-1 step on row 3 carries no sample name, yet it keeps kick; row 48 opens the
  // third repeat, which brings the F7D effect along.
  const ModPattern& b = m.patterns[0];
  EXPECT_EQ(b[0][1].sample, 2);
  EXPECT_EQ(b[0][1].period, 214);  // the sample's base note
  EXPECT_EQ(b[0][1].effect, 0xF);
  EXPECT_EQ(b[0][1].param, 0x7D);
  EXPECT_EQ(b[3][1].sample, 2);
  EXPECT_EQ(b[3][1].period, 856);
  EXPECT_EQ(b[48][1].param, 0x7D);
  EXPECT_EQ(b[0][0].sample, 0);  // a track without a line stays empty
}

struct BrokenTune {
  const char* name;
  std::string body;
  const char* message;
};

class SoundsTuneErrors : public testing::TestWithParam<BrokenTune> {};

// Every body follows "order = a" and the two samples, so a body without pattern a fails for that
// reason alone.
TEST_P(SoundsTuneErrors, AreRejectedWithTheirOwnMessage) {
  Report report;
  readTune("[song]\norder = a\n" + kSamples + GetParam().body, "t.tune", report);
  ASSERT_FALSE(report.ok());
  EXPECT_NE(report.problems().front().find(GetParam().message), std::string::npos)
      << report.problems().front();
}

const std::string kFull = bars("C-2:bass . . .", 16);

// Filler of ". . . ." bars pads each faulty first step to exactly 64 steps, as in 1 + 15 x 4 + 3.
// C41 asks for volume 0x41 = 65.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundsTuneErrors,
    testing::Values(
        BrokenTune{"ShortTrack", "[pattern a]\n1 = " + bars("C-2:bass . . .", 15), "has 60 steps, not 64"},
        BrokenTune{"LongTrack", "[pattern a]\n1 = " + kFull + " .", "has 65 steps, not 64"},
        BrokenTune{"UnknownSample", "[pattern a]\n1 = C-2:lead " + bars(". . . .", 15) + ". . .", "no sample \"lead\""},
        BrokenTune{"NoteBeforeSample", "[pattern a]\n1 = C-2 " + bars(". . . .", 15) + ". . .", "no sample chosen yet"},
        BrokenTune{"NoteOutOfRange", "[pattern a]\n1 = C-4:bass " + bars(". . . .", 15) + ". . .", "a note is C-1 .. B-3"},
        BrokenTune{"JumpRefused", "[pattern a]\n1 = C-2:bass/B00 " + bars(". . . .", 15) + ". . .", "the effect is not one"},
        BrokenTune{"PatternLoopRefused", "[pattern a]\n1 = ./E62 " + bars(". . . .", 15) + ". . .", "the effect is not one"},
        BrokenTune{"VolumeAbove64", "[pattern a]\n1 = C-2:bass/C41 " + bars(". . . .", 15) + ". . .", "the effect is not one"},
        BrokenTune{"RepeatWithoutBar", "[pattern a]\n1 = % " + kFull, "repeats a bar, but none came before"},
        BrokenTune{"MissingPattern", "", "names pattern \"a\", which is not defined"},
        BrokenTune{"UnplayedPattern", "[pattern a]\n1 = " + kFull + "\n[pattern z]\n1 = " + kFull, "pattern \"z\" is never played"},
        BrokenTune{"BadTrack", "[pattern a]\n5 = " + kFull, "a pattern line is"},
        BrokenTune{"MisspeltKey", "[sample lead]\nvolum = 3\n[voice]\nwave = noise\n[pattern a]\n1 = " + kFull, "unknown key \"volum\""},
        BrokenTune{"LoopOutsideSample", "[sample lead]\nlength = 0.1\nloop = 0.05 0.2\n[voice]\nwave = noise\n[pattern a]\n1 = " + kFull, "\"loop\" lies after the start"},
        BrokenTune{"PitchedWithoutNotes", "[sample lead]\n[voice]\nwave = saw\n[pattern a]\n1 = " + kFull, "a pitched wave needs them"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BrokenEffect {
  const char* name;
  const char* text;
  const char* message;
};

class SoundsEffectErrors : public testing::TestWithParam<BrokenEffect> {};

TEST_P(SoundsEffectErrors, AreRejectedWithTheirOwnMessage) {
  Report report;
  readEffect(GetParam().text, "e.sfx", report);
  ASSERT_FALSE(report.ok());
  EXPECT_NE(report.problems().front().find(GetParam().message), std::string::npos)
      << report.problems().front();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundsEffectErrors,
    testing::Values(
        BrokenEffect{"NoSoundSection", "[voice]\nwave = noise\n", "starts with a [sound] section"},
        BrokenEffect{"NoVoice", "[sound]\n", "at least one voice"},
        BrokenEffect{"RateTooHigh", "[sound]\nrate = 44100\n[voice]\nwave = noise\n", "\"rate\" lies within 11025..22050"},
        BrokenEffect{"OddBits", "[sound]\nbits = 12\n[voice]\nwave = noise\n", "\"bits\" is 8 or 16"},
        BrokenEffect{"UnknownWave", "[sound]\n[voice]\nwave = organ\nnotes = C4\n", "is sine, square, saw"},
        BrokenEffect{"BadPitch", "[sound]\n[voice]\nnotes = H4\n", "lists pitches"},
        BrokenEffect{"NotANumber", "[sound]\n[voice]\nwave = noise\nlevel = loud\n", "\"level\" takes numbers"},
        BrokenEffect{"NoEquals", "[sound]\nrate 22050\n[voice]\nwave = noise\n", "line 2: expected 'key = value'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoundsEffectSource, ChordsRestsAndStepsPlaceNotesInTime) {
  Report report;
  // Two steps of a chord, a rest, one note: 4 x 0.1 s and the release.
  const Bytes wav = readEffect("[sound]\nrate = 11025\nbits = 8\n[voice]\nnotes = C4+E4:2 r 440\nrelease = 0.1\n",
                               "e.sfx", report);
  ASSERT_TRUE(report.ok()) << report.problems().front();
  // The size field of the data chunk, little-endian, at offset 40; for 8-bit mono, bytes are
  // frames. Only three bytes are read, which holds below 2^24 frames.
  const size_t frames = wav[40] | wav[41] << 8 | wav[42] << 16;
  EXPECT_NEAR(static_cast<double>(frames), 0.5 * 11025, 2);
  // The largest distance from the 8-bit midpoint 128 over the sample range from `from` to `to`, in
  // seconds.
  auto loudness = [&](double from, double to) {
    int most = 0;
    for (auto i = static_cast<size_t>(from * 11025); i < static_cast<size_t>(to * 11025); ++i)
      most = std::max(most, std::abs(wav[44 + i] - 128));
    return most;
  };
  EXPECT_GT(loudness(0.01, 0.19), 40);
  EXPECT_LT(loudness(0.295, 0.299), 2);  // the chord has faded; the note comes at 0.3 s
  EXPECT_GT(loudness(0.31, 0.39), 40);
  EXPECT_EQ(wav[44 + frames - 1], 128);  // ends in silence
}

}  // namespace
}  // namespace datagen
