/*
 * Chooses which wave-out backend new devices open on, and where the file backend writes, from
 * environment variables read once and from setters that override them later. Each reader and
 * setter takes the shared lock, and currentBackend maps the chosen kind to its backend at each
 * call, so a change reaches only devices opened afterwards; streams already open keep their
 * output.
 */
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "backend.h"

namespace platform {

namespace {

WaveOutBackendKind kindFromEnvironment() {
  struct Name {
    const char* text;
    WaveOutBackendKind kind;
  };
  static constexpr Name kNames[] = {{"null", WaveOutBackendKind::Null},
                                    {"fast", WaveOutBackendKind::Fast},
                                    {"file", WaveOutBackendKind::File},
                                    {"manual", WaveOutBackendKind::Manual}};
  // An unset variable, or a value matching none of the names (compared case-sensitively), leaves
  // the SDL backend.
  const char* value = std::getenv("VEXEL_WAVEOUT");
  if (value) {
    for (const Name& name : kNames) {
      if (std::strcmp(value, name.text) == 0) return name.kind;
    }
  }
  return WaveOutBackendKind::Sdl;
}

std::string fileFromEnvironment() {
  const char* value = std::getenv("VEXEL_WAVEOUT_FILE");
  // An empty value counts as unset, so the file gets the default name.
  return value && *value ? value : "waveout.wav";
}

struct Selection {
  std::mutex mutex;
  WaveOutBackendKind kind = kindFromEnvironment();
  std::string filePath = fileFromEnvironment();
};

Selection& selection() {
  // Built on the first call of any function here, which reads the environment then; later changes
  // to the environment are not seen.
  static Selection current;
  return current;
}

}  // namespace

void setWaveOutBackend(WaveOutBackendKind kind) {
  std::lock_guard guard(selection().mutex);
  selection().kind = kind;
}

WaveOutBackendKind waveOutBackend() {
  std::lock_guard guard(selection().mutex);
  return selection().kind;
}

void setWaveOutFile(const std::string& path) {
  std::lock_guard guard(selection().mutex);
  selection().filePath = path;
}

std::string waveOutFilePath() {
  std::lock_guard guard(selection().mutex);
  return selection().filePath;
}

WaveOutBackend& currentBackend() {
  switch (waveOutBackend()) {
    case WaveOutBackendKind::Null:
      return nullBackend();
    case WaveOutBackendKind::Fast:
      return fastBackend();
    case WaveOutBackendKind::File:
      return fileBackend();
    case WaveOutBackendKind::Manual:
      return manualBackend();
    case WaveOutBackendKind::Sdl:
      break;
  }
  return sdlBackend();
}

}  // namespace platform
