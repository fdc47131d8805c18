#pragma once
// Chooses a wave-out backend for one test and puts the previous one back.
#include "platform/audio.h"

class WaveOutBackendScope {
 public:
  explicit WaveOutBackendScope(platform::WaveOutBackendKind kind)
      : m_previous(platform::waveOutBackend()) {
    platform::setWaveOutBackend(kind);
  }
  ~WaveOutBackendScope() { platform::setWaveOutBackend(m_previous); }
  WaveOutBackendScope(const WaveOutBackendScope&) = delete;
  WaveOutBackendScope& operator=(const WaveOutBackendScope&) = delete;

 private:
  platform::WaveOutBackendKind m_previous;
};
