#pragma once
// One mixer for a whole fuzzing run: its device never hands a buffer back, so only the fuzzer
// mixes, and every input is played for a while through it.
#include <vector>

#include "platform/audio.h"
#include "sound/SoundSystem.h"

inline sound::SoundSystem& fuzzMixer() {
  static sound::SoundSystem* system = [] {
    platform::setWaveOutBackend(platform::WaveOutBackendKind::Manual);
    auto* s = new sound::SoundSystem();
    s->init(44100, 16, 1, 2, 8);
    return s;
  }();
  return *system;
}

// About half a second of stereo output.
inline void mixAWhile(sound::SoundSystem& system) {
  static std::vector<uint8_t> buffer(4096 * 4);
  for (int i = 0; i < 6; ++i) system.mix(buffer.data(), static_cast<uint32_t>(buffer.size()));
}
