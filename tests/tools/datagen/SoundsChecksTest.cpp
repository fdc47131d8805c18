/*
 * Builds sound sets in memory and runs checkSounds over them. complete() makes one entry per name
 * in kSoundNames: tunes as .mod files and effects as .wav files. without() and with() break that
 * set by dropping or swapping a single entry. A rejection case passes when its message appears
 * anywhere among the problems, so a set that breaks other rules as well still passes. A second
 * suite writes small modules and compares modPlaySeconds with row counts times row lengths.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sounds/ModWriter.h"
#include "sounds/SoundChecks.h"
#include "sounds/WavWriter.h"

namespace datagen {
namespace {

// The zero-filled data is 44 bytes shorter than `bytes`, the room of the WAV header, so the whole
// file comes to `bytes`; `bytes` must be at least 44.
Bytes effect(size_t bytes, int rate = 22050, int channels = 1) {
  return wavFile(Bytes(bytes - 44, 0), rate, 16, channels);
}

// One pattern at speed 31: 64 rows of 0.62 s, 39.7 s in all; `padding` bytes of sample data.
Bytes tune(size_t padding = 0, uint8_t speed = 31) {
  Module m;
  m.samples.push_back({"s", std::vector<int8_t>(padding, 0), 64, 0, 0});
  m.patterns.resize(1);
  // Sample 1 at period 428, with effect F whose parameter is the speed. At speed 6 the 64 rows
  // last 64 x 0.12 = 7.68 s, which TuneTooShort expects to see reported as 7.7 s.
  m.patterns[0][0][0] = {1, 428, 0xF, speed};
  m.orders = {0};
  return writeMod(m);
}

DataSet complete(size_t effectBytes = 1000, size_t tunePadding = 0) {
  DataSet data;
  for (std::string_view name : kSoundNames) {
    const std::string base = "snd/" + std::string(name);
    if (isTune(name)) {
      data.add(base + ".mod", tune(tunePadding));
    } else {
      data.add(base + ".wav", effect(effectBytes));
    }
  }
  return data;
}

std::vector<std::string> problems(const DataSet& data) {
  Report report;
  checkSounds(data, report);
  return report.problems();
}

TEST(SoundsChecks, AFullSetAtEveryLimitPasses) {
  EXPECT_TRUE(problems(complete()).empty());
  // 15 x 20000 + 4 x 45000 = the whole budget.
  const DataSet full = complete(kMaxEffectBytes, kMaxTuneBytes - tune().size());
  // An unpadded tune() fixes the size that is not sample data, so padding it with the rest makes
  // each tune exactly the limit; game1 stands for all of them.
  EXPECT_EQ(full.find("snd/game1.mod")->size(), kMaxTuneBytes);
  EXPECT_TRUE(problems(full).empty());
}

struct Broken {
  const char* name;
  std::function<DataSet()> make;
  const char* message;
};

class SoundsChecksRejects : public testing::TestWithParam<Broken> {};

TEST_P(SoundsChecksRejects, WithItsOwnMessage) {
  const std::vector<std::string> found = problems(GetParam().make());
  ASSERT_FALSE(found.empty());
  bool named = false;
  // Any one problem may carry the message; on failure the first problem is printed to show what
  // was found instead.
  for (const std::string& p : found) named = named || p.find(GetParam().message) != std::string::npos;
  EXPECT_TRUE(named) << found.front();
}

DataSet without(const std::string& entry) {
  DataSet all = complete();
  DataSet data;
  for (const auto& [name, bytes] : all.entries()) {
    if (name != entry) data.add(name, bytes);
  }
  return data;
}

// Copies `data` without `entry`, then adds `bytes` under that name. An existing entry is replaced,
// and a new name is added beside the rest, as in TuneAsWav and Stranger.
DataSet with(const std::string& entry, Bytes bytes, DataSet data = complete()) {
  DataSet out;
  for (const auto& [name, b] : data.entries()) {
    if (name != entry) out.add(name, b);
  }
  out.add(entry, std::move(bytes));
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundsChecksRejects,
    testing::Values(
        Broken{"MissingEffect", [] { return without("snd/snd_bomb.wav"); },
               "snd/snd_bomb.wav: snd_bomb: missing"},
        Broken{"MissingTune", [] { return without("snd/intro.mod"); }, "snd/intro.mod: intro: missing"},
        Broken{"OverBudget",
               [] {
                 // Each file at its own limit fills the budget exactly, so one effect 2 bytes over
                 // puts the total 2 bytes over. Two rather than one keeps its sample data even, at
                 // 19958 bytes.
                 return with("snd/menu_ok.wav", effect(kMaxEffectBytes + 2),
                             complete(kMaxEffectBytes, kMaxTuneBytes - tune().size()));
               },
               "all sounds together have at most 480000 bytes"},
        Broken{"EffectTooLarge", [] { return with("snd/snd_tel.wav", effect(kMaxEffectBytes + 2)); },
               "an effect has at most 20000 bytes"},
        Broken{"EffectStereo", [] { return with("snd/snd_no.wav", effect(1000, 22050, 2)); },
               "8- or 16-bit mono"},
        Broken{"EffectRate", [] { return with("snd/snd_no.wav", effect(1000, 44100)); },
               "rate 44100: an effect plays at 11025..22050 Hz"},
        Broken{"EffectNotWav", [] { return with("snd/snd_no.wav", Bytes(100, 7)); },
               "does not load it as a WAV"},
        Broken{"TuneTooShort", [] { return with("snd/game2.mod", tune(0, 6)); },
               "plays 7.7 s: a tune plays at least 30 s"},
        Broken{"TuneTooLarge", [] { return with("snd/game3.mod", tune(kMaxTuneBytes)); },
               "a tune has at most 45000 bytes"},
        Broken{"TuneCutShort", [] { Bytes t = tune(100); t.resize(t.size() - 10); return with("snd/game3.mod", t); },
               "does not load it as a whole 4-track module"},
        Broken{"TuneAsWav", [] { return with("snd/game1.wav", effect(1000)); }, "music is a module"},
        Broken{"EffectAsMod", [] { return with("snd/menu_ok.mod", tune()); }, "an effect is a WAV"},
        Broken{"Stranger", [] { return with("snd/menu_back.wav", effect(1000)); },
               "snd/menu_back.wav: name: not one of the game's sounds"}),
    [](const auto& info) { return std::string(info.param.name); });

// Cells for pattern 0 and an order list, with the play time modPlaySeconds must find; pattern 1
// stays empty and runs its full 64 rows.
struct Timing {
  const char* name;
  std::vector<std::pair<int, ModCell>> cells;  // row of pattern 0 (track 1) and the cell
  std::vector<uint8_t> orders;
  double seconds;
};

class SoundsPlayTime : public testing::TestWithParam<Timing> {};

TEST_P(SoundsPlayTime, FollowsSpeedTempoBreaksAndJumps) {
  Module m;
  m.patterns.resize(2);
  for (const auto& [row, cell] : GetParam().cells) m.patterns[0][row][0] = cell;
  m.orders = GetParam().orders;
  EXPECT_NEAR(modPlaySeconds(writeMod(m)), GetParam().seconds, 1e-9);
}

constexpr double kRow = 0.12;  // speed 6 at tempo 125
// The expected values count rows. BreakToRow plays rows 0..9, then rows 32..63 of the next
// pattern, because 0x32 reads as row 32. PatternDelay repeats one row 3 more times, giving 67
// rows. A jump back to an order already played ends the count, so the third order never plays.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundsPlayTime,
    testing::Values(
        Timing{"Defaults", {}, {0, 1}, 128 * kRow},
        Timing{"Speed", {{0, {0, 0, 0xF, 3}}}, {0, 1}, 128 * kRow / 2},
        Timing{"Tempo", {{0, {0, 0, 0xF, 250}}}, {0, 1}, 128 * kRow / 2},
        Timing{"TempoRoundsAsThePlayer", {{0, {0, 0, 0xF, 126}}}, {0, 1}, 128 * 6.0 / 50},
        Timing{"SpeedHalfway", {{32, {0, 0, 0xF, 12}}}, {0, 1}, 32 * kRow + 96 * 2 * kRow},
        Timing{"BreakToRow", {{9, {0, 0, 0xD, 0x32}}}, {0, 1}, 10 * kRow + 32 * kRow},
        Timing{"BreakOnLastOrderEnds", {{9, {0, 0, 0xD, 0x00}}}, {1, 0}, 64 * kRow + 10 * kRow},
        Timing{"PatternDelay", {{5, {0, 0, 0xE, 0xE3}}}, {0}, 67 * kRow},
        Timing{"JumpBackIsTheLoop", {{19, {0, 0, 0xB, 0x00}}}, {1, 0, 1}, 64 * kRow + 20 * kRow},
        Timing{"JumpForward", {{19, {0, 0, 0xB, 0x02}}}, {0, 1, 1}, 20 * kRow + 64 * kRow}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoundsPlayTime, NotAModule) { EXPECT_LT(modPlaySeconds(Bytes(2000, 0)), 0); }

}  // namespace
}  // namespace datagen
