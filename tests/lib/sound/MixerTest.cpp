#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "MixerSupport.h"
#include "support/SoundFiles.h"
#include "sound/SoundModule.h"
#include "sound/SoundSample.h"

namespace {

using namespace sound;
using namespace sound_test;

// A loaded WAV of `frames` frames whose values come from `valueAt(frame, side)`; 8-bit samples
// keep the top byte of each value.
struct PcmSample {
  PcmSample(uint16_t bits, uint16_t channels, uint32_t rate, int frames,
            const std::function<int(int, int)>& valueAt) {
    WavFields fields;
    fields.bits = bits;
    fields.channels = channels;
    fields.rate = rate;
    for (int frame = 0; frame < frames; ++frame) {
      for (int side = 0; side < channels; ++side) {
        int v = valueAt(frame, side);
        if (bits == 8) {
          fields.data.push_back(static_cast<uint8_t>(v / 256 + 128));
        } else {
          putLe16(fields.data, static_cast<uint16_t>(v));
        }
      }
    }
    wav = makeWav(fields);
    EXPECT_EQ(sample.load(wav.data(), wav.size(), false), kSoundOk);
  }
  Bytes wav;
  SoundSample sample;
};

// The same value in every frame, 100 frames long.
struct ConstantSample : PcmSample {
  ConstantSample(uint16_t bits, uint16_t channels, int left, int right, uint32_t rate)
      : PcmSample(bits, channels, rate, 100,
                  [=](int, int side) { return side == 0 ? left : right; }) {}
};

class Mixer : public MixerFixture {};

TEST_F(Mixer, NothingPlayingIsSilence) {
  for (int bits : {8, 16}) {
    open(bits, 1);
    std::vector<uint8_t> bytes(64, 0x55);
    system.mix(bytes.data(), 64);
    EXPECT_EQ(bytes, std::vector<uint8_t>(64, bits == 8 ? 0x80 : 0)) << bits;
    system.shutdown();
  }
}

// One effect at full volume, half-scale input (16384, and -16384 on the right of stereo input).
TEST_F(Mixer, EffectsOverEveryOutputFormatAndPan) {
  struct Case {
    int bits;
    int stereoOut;
    uint16_t sampleBits;
    uint16_t sampleChannels;
    int pan;
    std::vector<int> frame;  // first output frame
  };
  const Case cases[] = {
      {16, 0, 16, 1, 128, {8192}},
      {16, 0, 8, 1, 128, {8192}},
      {16, 0, 16, 2, 128, {0}},  // left and right both summed into mono
      {8, 0, 16, 1, 128, {32}},
      {16, 1, 16, 1, 128, {8192, 8192}},
      {16, 1, 16, 1, 0, {16384, 0}},
      {16, 1, 16, 1, 255, {128, 16256}},
      {16, 1, 16, 2, 128, {8192, -8192}},
      {16, 1, 16, 2, 0, {0, 0}},  // both sides of the sample go left, and cancel
      {8, 1, 8, 1, 0, {64, 0}},
      {8, 1, 16, 2, 128, {32, -32}},
  };
  for (const Case& c : cases) {
    open(c.bits, c.stereoOut);
    ConstantSample f(c.sampleBits, c.sampleChannels, 16384, -16384, 44100);
    f.sample.pan = static_cast<uint32_t>(c.pan);
    ASSERT_EQ(system.playSfx(f.sample, kPlayAnyFreeChannel), 4);
    std::vector<int> out = mixFrames(1);
    EXPECT_EQ(out, c.frame) << c.bits << " bit, stereo " << c.stereoOut << ", sample "
                            << c.sampleBits << "x" << c.sampleChannels << ", pan " << c.pan;
    system.shutdown();
  }
}

// Every output frame takes the sample frame its 24.8 position points at, whatever the sizes of
// the pieces the output is mixed in. Values that differ from frame to frame tell which one it took.
// At 30000 Hz the step is an uneven fraction; at 22050 and 33075 Hz four steps make whole frames.
TEST_F(Mixer, EffectsStepThroughTheSampleFrameByFrame) {
  struct Case {
    uint16_t sampleBits;
    uint16_t sampleChannels;
    int stereoOut;
  };
  const Case cases[] = {{16, 1, 0}, {16, 2, 0}, {8, 1, 0}, {8, 2, 0},
                        {16, 1, 1}, {16, 2, 1}, {8, 1, 1}, {8, 2, 1}};
  constexpr int kFrames = 300;
  // Sides differ and do not cancel, and stay below where the output bends loud mixes; 8-bit
  // samples keep the top byte only.
  auto sampleValue = [](int frame, int side, uint16_t bits) {
    int value = (frame * 97 % 500 - 250) * 80 + side * 3000;
    return bits == 8 ? value / 256 * 256 : value;
  };
  for (uint32_t rate : {30000u, 22050u, 33075u}) {
    const uint32_t step = rate * 256 / 44100;  // 24.8 sample frames per output frame
    for (const Case& c : cases) {
      open(16, c.stereoOut);
      PcmSample varied(c.sampleBits, c.sampleChannels, rate, kFrames,
                       [&](int frame, int side) { return sampleValue(frame, side, c.sampleBits); });
      system.playSfx(varied.sample, kPlayAnyFreeChannel);
      std::vector<int> out;
      for (uint32_t piece : {1u, 2u, 3u, 4u, 5u, 7u, 11u, 13u, 64u, 100u}) {
        std::vector<int> more = mixFrames(piece);
        out.insert(out.end(), more.begin(), more.end());
      }
      const size_t channels = c.stereoOut ? 2 : 1;
      for (size_t i = 0; i < out.size() / channels; ++i) {
        int frame = static_cast<int>(i * step >> 8);
        int left = sampleValue(frame, 0, c.sampleBits);
        int right = c.sampleChannels == 2 ? sampleValue(frame, 1, c.sampleBits) : left;
        // Full volume: half of each side, centred; a mono output takes both sides of the sample.
        std::vector<int> expected =
            c.stereoOut ? std::vector<int>{left * 64 >> 7, right * 64 >> 7}
                        : std::vector<int>{(c.sampleChannels == 2 ? left + right : left) * 64 >> 7};
        ASSERT_EQ(std::vector<int>(out.begin() + i * channels, out.begin() + (i + 1) * channels),
                  expected)
            << "frame " << i << ", " << rate << " Hz, sample " << c.sampleBits << "x"
            << c.sampleChannels << ", stereo " << c.stereoOut;
      }
      system.shutdown();
    }
  }
}

// Full-scale effects piled up, on either side of zero: the first is mixed as it is, each more
// makes the output louder, and none reaches full scale or wraps.
TEST_F(Mixer, PiledUpEffectsGrowLouderWithoutReachingFullScale) {
  open(16, 0);
  for (int value : {32767, -32768}) {
    ConstantSample full(16, 1, value, 0, 44100);
    int before = 0;
    for (int count = 1; count <= 8; ++count) {
      system.playSfx(full.sample, kPlayAnyFreeChannel);
      const int out = mixFrames(1)[0];
      if (count == 1) {
        EXPECT_EQ(out, value * 64 >> 7);
      }
      EXPECT_GT(std::abs(out), std::abs(before)) << value << " x " << count;
      EXPECT_LT(std::abs(out), 32767) << value << " x " << count;
      before = out;
    }
    system.stopAllSfx();
  }
}

// A loud module with a loud effect over it, on the game's output (16-bit stereo). At the default
// volumes the mix is the plain sum of the two; at full volume the sum goes past full scale, and
// the mix keeps its rises and falls below it.
TEST_F(Mixer, LoudMusicAndEffectsStayBelowFullScale) {
  ModBuilder builder(4);
  builder.sample(1, {squareWave(4000, 40), 0, 64, 0, 2000});
  for (int track = 0; track < 4; ++track) builder.cell(0, 0, track, {1, 428, 0, 0});
  const Bytes image = builder.build();
  SoundModule module;
  ASSERT_EQ(module.load(image.data(), image.size(), false), kSoundOk);
  PcmSample effect(16, 1, 44100, 3000,
                   [](int frame, int) { return frame % 50 < 25 ? 32767 : -32768; });
  constexpr uint32_t kFrames = 3000;
  auto render = [&](int volume, bool music, bool effects) {
    system.stopAllMusic();
    system.stopAllSfx();
    system.setMusicVolume(volume);
    system.setSfxVolume(volume);
    if (music) system.playMod(module, kPlayAnyFreeChannel);
    if (effects) system.playSfx(effect.sample, kPlayAnyFreeChannel);
    return mixFrames(kFrames);
  };
  open(16, 1);
  for (int volume : {32, 64}) {
    SCOPED_TRACE("volume " + std::to_string(volume));
    const std::vector<int> music = render(volume, true, false);
    const std::vector<int> effects = render(volume, false, true);
    const std::vector<int> both = render(volume, true, true);
    std::vector<std::pair<int, int>> sumAndMix;
    for (size_t i = 0; i < both.size(); ++i) sumAndMix.emplace_back(music[i] + effects[i], both[i]);
    std::sort(sumAndMix.begin(), sumAndMix.end());
    if (volume == 32) {
      for (const auto& [sum, mixed] : sumAndMix) {
        ASSERT_EQ(mixed, sum);
      }
      continue;
    }
    EXPECT_GT(sumAndMix.back().first, 32767);
    EXPECT_LT(sumAndMix.front().first, -32768);
    for (size_t i = 0; i < sumAndMix.size(); ++i) {
      ASSERT_LT(std::abs(sumAndMix[i].second), 32767) << "sum " << sumAndMix[i].first;
      if (i > 0) {
        ASSERT_LE(sumAndMix[i - 1].second, sumAndMix[i].second);
      }
    }
  }
}

TEST_F(Mixer, OneShotEffectEndsAndFreesItsChannel) {
  open(16, 0);
  ConstantSample f(16, 1, 1000, 0, 22050);  // half the output rate: 200 output frames
  int channel = system.playSfx(f.sample, kPlayAnyFreeChannel);
  std::vector<int> out = mixFrames(201);
  EXPECT_NE(out[199], 0);
  EXPECT_EQ(out[200], 0);
  EXPECT_FALSE(system.getChannel(channel)->isPlaying());
  EXPECT_TRUE(system.getChannel(channel)->isFree());
}

// A loop shorter than one step still comes round instead of falling silent.
TEST_F(Mixer, LoopShorterThanTheStepKeepsPlaying) {
  open(16, 0);
  ConstantSample f(16, 1, 4000, 0, 44100);
  f.sample.loop = true;
  f.sample.playbackRate = 44100 * 300;  // 300 frames a step over a 100-frame sample
  int channel = system.playSfx(f.sample, kPlayAnyFreeChannel);
  std::vector<int> out = mixFrames(50);
  EXPECT_EQ(out.back(), 4000 * 64 >> 7);
  EXPECT_TRUE(system.getChannel(channel)->isPlaying());
}

TEST_F(Mixer, PausedChannelsAreSkipped) {
  open(16, 0);
  ConstantSample f(16, 1, 4000, 0, 44100);
  int channel = system.playSfx(f.sample, kPlayAnyFreeChannel | kPlayPaused);
  EXPECT_EQ(mixFrames(2), (std::vector<int>{0, 0}));
  system.getChannel(channel)->resume();
  EXPECT_EQ(mixFrames(1), std::vector<int>{2000});
  system.getChannel(channel)->pause();
  EXPECT_EQ(mixFrames(1), std::vector<int>{0});
}

}  // namespace
