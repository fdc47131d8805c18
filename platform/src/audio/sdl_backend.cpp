#include <SDL.h>

#include <cstring>

#include "backend.h"

namespace platform {

namespace {

// SDL's audio subsystem is counted: each user initialises it and quits it once.
class SdlAudioUse {
 public:
  SdlAudioUse() : m_ready(SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {}
  ~SdlAudioUse() {
    if (m_ready) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  SdlAudioUse(const SdlAudioUse&) = delete;
  SdlAudioUse& operator=(const SdlAudioUse&) = delete;

  // The dummy driver plays nothing: it counts as no device, so sound stays off.
  UINT deviceCount() const {
    if (!m_ready) return 0;
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0) return 0;
    int count = SDL_GetNumAudioDevices(0);
    return count < 0 ? 1 : static_cast<UINT>(count);  // -1: no list, but a default device
  }

 private:
  bool m_ready;
};

// About 10 ms of frames, a power of two as SDL prefers.
Uint16 callbackFrames(DWORD rate) {
  Uint16 frames = 64;
  while (frames < rate / 100 && frames < 8192) frames = static_cast<Uint16>(frames * 2);
  return frames;
}

class SdlOutput : public WaveOutOutput {
 public:
  explicit SdlOutput(WaveOutQueue& queue) : m_queue(queue) {}
  ~SdlOutput() override {
    if (m_device != 0) SDL_CloseAudioDevice(m_device);
  }

  bool open(UINT deviceId) {
    if (deviceId >= m_audio.deviceCount()) return false;
    const WAVEFORMATEX& format = m_queue.format();
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(format.nSamplesPerSec);
    wanted.format = format.wBitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    wanted.channels = static_cast<Uint8>(format.nChannels);
    wanted.samples = callbackFrames(format.nSamplesPerSec);
    wanted.callback = &SdlOutput::fill;
    wanted.userdata = this;
    // Device 0 is the system's default; the others go by name.
    const char* name =
        deviceId == 0 ? nullptr : SDL_GetAudioDeviceName(static_cast<int>(deviceId), 0);
    SDL_AudioSpec obtained{};
    m_device = SDL_OpenAudioDevice(name, 0, &wanted, &obtained, 0);
    if (m_device == 0) return false;
    m_silence = obtained.silence;
    SDL_PauseAudioDevice(m_device, 0);
    return true;
  }

  void pausedChanged(bool paused) override { SDL_PauseAudioDevice(m_device, paused ? 1 : 0); }

 private:
  static void SDLCALL fill(void* user, Uint8* stream, int length) {
    auto* self = static_cast<SdlOutput*>(user);
    size_t taken = self->m_queue.pull(stream, static_cast<size_t>(length));
    std::memset(stream + taken, self->m_silence, static_cast<size_t>(length) - taken);
  }

  SdlAudioUse m_audio;
  WaveOutQueue& m_queue;
  SDL_AudioDeviceID m_device = 0;
  Uint8 m_silence = 0;
};

class SdlBackend : public WaveOutBackend {
 public:
  UINT deviceCount() override { return SdlAudioUse().deviceCount(); }
  std::unique_ptr<WaveOutOutput> open(UINT deviceId, WaveOutQueue& queue) override {
    auto output = std::make_unique<SdlOutput>(queue);
    if (!output->open(deviceId)) return nullptr;
    return output;
  }
};

}  // namespace

WaveOutBackend& sdlBackend() {
  static SdlBackend backend;
  return backend;
}

}  // namespace platform
