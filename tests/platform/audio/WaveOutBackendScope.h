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

#include <cstdlib>
#include <string>

// Sets SDL_AUDIODRIVER for one test; SDL reads it each time its audio starts.
class SdlAudioDriverScope {
 public:
  explicit SdlAudioDriverScope(const char* driver) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    m_hadPrevious = previous != nullptr;
    if (previous) m_previous = previous;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~SdlAudioDriverScope() {
    if (m_hadPrevious) {
      setenv("SDL_AUDIODRIVER", m_previous.c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }
  SdlAudioDriverScope(const SdlAudioDriverScope&) = delete;
  SdlAudioDriverScope& operator=(const SdlAudioDriverScope&) = delete;

 private:
  bool m_hadPrevious;
  std::string m_previous;
};
