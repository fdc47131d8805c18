#pragma once
// Chooses a wave-out backend for one test and puts the previous one back.
#include "platform/audio.h"
#include "support/EnvironmentScope.h"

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

// Sets SDL_AUDIODRIVER for one test; SDL reads it each time its audio starts.
class SdlAudioDriverScope : public EnvironmentScope {
 public:
  explicit SdlAudioDriverScope(const char* driver) : EnvironmentScope("SDL_AUDIODRIVER", driver) {}
};
