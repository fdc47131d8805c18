// ADPCM decoding against sox's. The fixtures were made once with:
//   sox -n -r 22050 -c 1 -b 16 mono.wav synth 0.2 sine 440 sine 1500 remix 1,2 gain -3
//   sox -n -r 11025 -c 2 -b 16 stereo.wav synth 0.2 sine 300 square 700 gain -6
//   sox mono.wav -e ms-adpcm adpcm_mono.wav
//   sox stereo.wav -e ms-adpcm adpcm_stereo.wav
//   sox adpcm_<x>.wav -t raw -e signed-integer -b 16 -L adpcm_<x>.sox.raw
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sound/SoundFormat.h"
#include "sound/SoundSample.h"

namespace {

std::vector<uint8_t> readFixture(const std::string& name) {
  std::ifstream in(std::string(SOUND_FIXTURES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int16_t at(const uint8_t* bytes, size_t i) {
  return static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
}

// sox rounds the prediction down (an arithmetic shift) where this decoder truncates toward zero
// as the format's description does; the difference feeds back through the predictor, so the two
// drift apart by a few steps. Allowed: an error RMS under 1% of the signal's, no sample 128 off.
TEST(SoundSampleAdpcm, MatchesSoxWithinRoundingDrift) {
  for (const char* name : {"adpcm_mono", "adpcm_stereo"}) {
    std::vector<uint8_t> wav = readFixture(std::string(name) + ".wav");
    std::vector<uint8_t> sox = readFixture(std::string(name) + ".sox.raw");
    ASSERT_FALSE(wav.empty()) << name;
    sound::SoundSample sample;
    ASSERT_EQ(sample.load(wav.data(), wav.size(), false), sound::kSoundOk) << name;
    const size_t channels = sample.stereo() ? 2 : 1;
    const size_t samples = size_t{sample.frames()} * channels;
    // Only whole blocks are decoded; sox also decodes the short last one.
    ASSERT_GT(samples, 0u);
    ASSERT_LE(samples * 2, sox.size()) << name;
    EXPECT_GT(samples * 2, sox.size() - size_t{sample.adpcmHeader().blockAlign} * 4) << name;
    double error = 0;
    double signal = 0;
    int worst = 0;
    for (size_t i = 0; i < samples; ++i) {
      int ours = at(sample.data(), i);
      int theirs = at(sox.data(), i);
      error += double(ours - theirs) * (ours - theirs);
      signal += double(theirs) * theirs;
      worst = std::max(worst, std::abs(ours - theirs));
    }
    EXPECT_LT(std::sqrt(error), 0.01 * std::sqrt(signal)) << name;
    EXPECT_LT(worst, 128) << name;
  }
}

}  // namespace
