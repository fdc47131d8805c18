#pragma once
// A SoundSystem whose device hands nothing back unless told: tests call mix() themselves.
#include <gtest/gtest.h>

#include <vector>

#include "support/WaveOutBackendScope.h"
#include "sound/SoundSystem.h"

namespace sound_test {

class MixerFixture : public ::testing::Test {
 protected:
  void open(int bits, int stereo, uint32_t frequency = 44100) {
    ASSERT_EQ(system.init(frequency, bits, stereo, 4, 8), sound::kSoundOk);
    m_bits = bits;
    m_stereo = stereo == 1;
  }
  // Output samples of `frames` frames (left, right in stereo), 8-bit ones centred on 0.
  std::vector<int> mixFrames(uint32_t frames) {
    uint32_t sampleBytes = m_bits == 8 ? 1 : 2;
    std::vector<uint8_t> bytes(frames * sampleBytes * (m_stereo ? 2 : 1));
    system.mix(bytes.data(), static_cast<uint32_t>(bytes.size()));
    std::vector<int> samples;
    for (size_t i = 0; i < bytes.size(); i += sampleBytes) {
      samples.push_back(sampleBytes == 1 ? bytes[i] - 128
                                         : static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8));
    }
    return samples;
  }

  WaveOutBackendScope backend{platform::WaveOutBackendKind::Manual};
  sound::SoundSystem system;
  int m_bits = 16;
  bool m_stereo = false;
};

}  // namespace sound_test
