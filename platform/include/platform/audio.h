#pragma once
// Where the wave-out sound goes. The environment chooses at start-up: VEXEL_WAVEOUT = "sdl"
// (default), "null", "fast", "file" or "manual"; VEXEL_WAVEOUT_FILE names the file backend's WAV
// (default "waveout.wav"). With SDL_AUDIODRIVER=dummy, or no audio device, the SDL backend reports
// no device, so sound stays off.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class WaveOutBackendKind {
  Sdl,     // the sound card, in the exact format asked; silence when the buffers run out
  Null,    // plays nothing but takes the buffers in real time
  Fast,    // hands every buffer back at once
  File,    // like Null, and writes what it takes to a WAV file
  Manual,  // hands a buffer back only when a test calls completeNextWaveOutBuffer
};

// Applies to the devices opened after the call.
void setWaveOutBackend(WaveOutBackendKind kind);
WaveOutBackendKind waveOutBackend();
void setWaveOutFile(const std::string& path);

// The manual backend, for the device opened last: the buffers still queued, and the hand-back of
// the oldest one with the bytes it held when it was queued. False when nothing is queued or
// output is paused.
size_t queuedWaveOutBuffers();
bool completeNextWaveOutBuffer(std::vector<uint8_t>* played = nullptr);
// The manual backend: called as a device closes; it may stand for a sound system whose close
// never returns. Null: a close returns at once.
void setManualWaveOutCloseWait(std::function<void()> wait);

}  // namespace platform
