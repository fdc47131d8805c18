#pragma once
// The platform's wave-out audio as a SoundDevice: a ring of equal PCM buffers kept queued, and
// one mixing thread that refills each buffer as soon as the platform hands it back.
#include <memory>

#include "platform/threads.h"
#include "platform/waveout.h"
#include "sound/SoundDevice.h"

namespace sound {

class WaveOutDevice : public SoundDevice {
 public:
  WaveOutDevice();
  ~WaveOutDevice() override;
  WaveOutDevice(const WaveOutDevice&) = delete;
  WaveOutDevice& operator=(const WaveOutDevice&) = delete;

  int open(const SoundFormat* format, uint32_t frames, FillFunction fill, void* user) override;
  int close() override;
  void lock() override;
  void unlock() override;
  void pause() override;
  void resume() override;

  uint32_t bufferCount() const { return m_bufferCount; }
  uint32_t bufferBytes() const { return m_bufferBytes; }
  bool isOpen() const { return m_isOpen; }
  bool isPaused() const { return m_isPaused; }

 private:
  static void waveOutDone(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR, DWORD_PTR);
  static DWORD mixingThread(LPVOID device);
  void refillUntilStopped();
  void refillNextBuffer();
  bool openWaveOut();
  void queueAllBuffers();
  // Undoes whatever open got to; leaves the device closed.
  void releaseAll();

  HWAVEOUT m_waveOut = nullptr;
  WAVEFORMATEX m_waveFormat{};
  std::unique_ptr<WAVEHDR[]> m_headers;
  uint32_t m_bufferCount = 0;
  uint32_t m_nextBuffer = 0;
  HANDLE m_thread = nullptr;
  DWORD m_threadId = 0;
  HANDLE m_finishedEvent = nullptr;
  HANDLE m_stopEvent = nullptr;
  HANDLE m_freeBuffers = nullptr;
  CRITICAL_SECTION m_deviceLock;
  SoundFormat m_format{};
  std::unique_ptr<uint8_t[]> m_pcm;
  uint32_t m_frameBytes = 0;
  uint32_t m_bufferBytes = 0;
  uint32_t m_totalBytes = 0;
  FillFunction m_fill = nullptr;
  void* m_user = nullptr;
  bool m_isOpen = false;
  bool m_isPaused = true;
};

}  // namespace sound
