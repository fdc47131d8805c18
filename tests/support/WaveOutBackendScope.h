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

// Sets one environment variable for a scope and puts the previous value back.
class EnvironmentScope {
 public:
  EnvironmentScope(const char* name, const char* value) : m_name(name) {
    const char* previous = std::getenv(name);
    m_hadPrevious = previous != nullptr;
    if (previous) m_previous = previous;
    setenv(name, value, 1);
  }
  ~EnvironmentScope() {
    if (m_hadPrevious) {
      setenv(m_name.c_str(), m_previous.c_str(), 1);
    } else {
      unsetenv(m_name.c_str());
    }
  }
  EnvironmentScope(const EnvironmentScope&) = delete;
  EnvironmentScope& operator=(const EnvironmentScope&) = delete;

 private:
  std::string m_name;
  bool m_hadPrevious;
  std::string m_previous;
};

// Sets SDL_AUDIODRIVER for one test; SDL reads it each time its audio starts.
class SdlAudioDriverScope : public EnvironmentScope {
 public:
  explicit SdlAudioDriverScope(const char* driver) : EnvironmentScope("SDL_AUDIODRIVER", driver) {}
};
