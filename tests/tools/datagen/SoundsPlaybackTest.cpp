// The game's own sounds, built from data/, played through the sound library's mixer; the
// renders are kept beside the preview sheets so a person can listen to them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "Builders.h"
#include "lib/sound/MixerSupport.h"
#include "sound/SoundModule.h"
#include "sound/SoundSample.h"
#include "sounds/SoundChecks.h"
#include "sounds/WavWriter.h"

namespace datagen {
namespace {

constexpr uint32_t kRate = 22050;
constexpr uint32_t kChunk = 4096;  // frames mixed at a time

// Built once and shared by both tests; any build problem becomes a failure in whichever test asks
// first.
const DataSet& builtSounds() {
  static const DataSet data = [] {
    DataSet out;
    Report report;
    buildSounds({DATAGEN_DATA, DATAGEN_PREVIEWS}, out, report);
    for (const std::string& p : report.problems()) ADD_FAILURE() << p;
    return out;
  }();
  return data;
}

class SoundsPlayback : public sound_test::MixerFixture {
 protected:
  void SetUp() override { open(16, 1, kRate); }

  // Mixes until channel `number` stops; stereo 16-bit frames.
  std::vector<int16_t> renderUntilSilent(int number, double limitSeconds) {
    std::vector<int16_t> out;
    // The limit counts int16 values, two to a stereo frame. Mixing goes on a whole chunk at a
    // time, so the output can overrun the channel's end by up to kChunk frames.
    while (system.getChannel(number)->isPlaying() && out.size() < limitSeconds * kRate * 2) {
      std::vector<int16_t> chunk(kChunk * 2);
      // The mixer takes a byte count: two bytes for each int16.
      system.mix(reinterpret_cast<uint8_t*>(chunk.data()), static_cast<uint32_t>(chunk.size() * 2));
      out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
  }

  // Stores the frames as little-endian 16-bit PCM in a stereo WAV under the previews folder, named
  // after the sound.
  static void keep(const std::string& name, const std::vector<int16_t>& frames) {
    const std::filesystem::path folder = std::filesystem::path(DATAGEN_PREVIEWS) / "sounds";
    std::filesystem::create_directories(folder);
    Bytes pcm;
    for (int16_t s : frames) {
      pcm.push_back(static_cast<uint8_t>(s & 0xFF));
      pcm.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    }
    const Bytes wav = wavFile(pcm, kRate, 16, 2);
    std::ofstream(folder / (name + ".wav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  }
};

TEST_F(SoundsPlayback, EveryTunePlaysItsWholeLengthBeforeTheOrderListWraps) {
  for (std::string_view name : kSoundNames) {
    if (!isTune(name)) continue;
    SCOPED_TRACE(std::string(name));
    const Bytes* bytes = builtSounds().find("snd/" + std::string(name) + ".mod");
    ASSERT_NE(bytes, nullptr);
    sound::SoundModule module;
    ASSERT_EQ(module.load(bytes->data(), bytes->size(), false), sound::kSoundOk);
    const int channel = system.playMod(module, 0);
    ASSERT_GE(channel, 0);
    const std::vector<int16_t> frames = renderUntilSilent(channel, 120);
    keep(std::string(name), frames);

    // Two int16 values per frame, so seconds are values / 2 / kRate.
    const double played = static_cast<double>(frames.size()) / 2 / kRate;
    const double expected = modPlaySeconds(*bytes);
    EXPECT_GE(expected, kMinTuneSeconds);
    // The tolerance is 1% plus one mixing chunk (4096 / 22050, about 0.19 s), which covers the
    // overrun of renderUntilSilent.
    EXPECT_NEAR(played, expected, expected * 0.01 + double(kChunk) / kRate);
    double energy = 0;
    int loudest = 0;
    for (int16_t s : frames) {
      energy += double(s) * s;
      loudest = std::max(loudest, std::abs(int{s}));
    }
    const double rms = std::sqrt(energy / static_cast<double>(frames.size()));
    // Reaching 32767 is taken as a sign that the mix clipped.
    EXPECT_LT(loudest, 32767) << "clipped";
    EXPECT_GT(rms, 2000) << "too quiet to carry over the effects";
  }
}

TEST_F(SoundsPlayback, EveryEffectLoadsPlaysAndEndsInSilence) {
  for (std::string_view name : kSoundNames) {
    if (isTune(name)) continue;
    SCOPED_TRACE(std::string(name));
    const Bytes* bytes = builtSounds().find("snd/" + std::string(name) + ".wav");
    ASSERT_NE(bytes, nullptr);
    sound::SoundSample sample;
    ASSERT_EQ(sample.load(bytes->data(), bytes->size(), false), sound::kSoundOk);
    ASSERT_GT(sample.frames(), 0u);
    const int channel = system.playSfx(sample, 0);
    ASSERT_GE(channel, 0);
    keep(std::string(name), renderUntilSilent(channel, 5));

    // The file's own samples: no offset, and silence at both ends so that it never clicks.
    std::vector<double> values;
    for (uint32_t i = 0; i < sample.frames(); ++i) {
      const uint8_t* d = sample.data();
      // 8-bit data is unsigned around 128, and 16-bit data is signed little-endian; both are
      // scaled to -1..1.
      values.push_back(sample.eightBit() ? (d[i] - 128) / 128.0
                                         : static_cast<int16_t>(d[2 * i] | d[2 * i + 1] << 8) / 32768.0);
    }
    double sum = 0;
    double peak = 0;
    for (double v : values) {
      sum += v;
      peak = std::max(peak, std::abs(v));
    }
    EXPECT_LT(std::abs(sum / static_cast<double>(values.size())), 0.02) << "offset";
    EXPECT_GT(peak, 0.3) << "too quiet";
    EXPECT_LT(peak, 0.99) << "clipped";
    // The last value has a tighter bound than the first, 0.01 against 0.05.
    EXPECT_LT(std::abs(values.front()), 0.05);
    EXPECT_LT(std::abs(values.back()), 0.01);
  }
}

}  // namespace
}  // namespace datagen
