/*
 * Plays PCM through the Windows wave-out API, using a ring of equal buffers cut from one
 * allocation. open checks the format, sizes the ring, queues silent buffers and creates a
 * suspended mixing thread; resume then starts both the thread and the output. Each finished buffer
 * adds one count to a semaphore, and the thread takes a count, has the fill function write the
 * next buffer in ring order under the device lock, and queues it again. close signals the stop
 * event, waits for the thread's finished event, and releaseAll frees everything.
 */
#include "sound/WaveOutDevice.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace sound {

namespace {

constexpr uint32_t kBufferMs = 30;
constexpr uint32_t kMinBuffers = 4;
constexpr uint32_t kMaxBuffers = 32;
// Rates outside this range are refused: 0 would divide by zero, huge ones overflow the sizes.
constexpr uint32_t kLowestRate = 1000;
constexpr uint32_t kHighestRate = 192000;
constexpr int kMixingThreadPriority = 1;  // the highest below time-critical

bool isValidFormat(const SoundFormat& format) {
  uint32_t flags = format.flags;
  if (flags == 0) return false;
  // 8-bit data must be unsigned and 16-bit data signed, matching what wave-out PCM plays.
  if ((flags & kFormat8Bit) && (flags & kFormatSigned)) return false;
  if ((flags & kFormat16Bit) && (flags & kFormatUnsigned)) return false;
  if (format.channels == 0 || format.channels > 2) return false;
  return format.rate >= kLowestRate && format.rate <= kHighestRate;
}

void closeHandle(HANDLE& handle) {
  if (handle) CloseHandle(handle);
  handle = nullptr;
}

}  // namespace

WaveOutDevice::WaveOutDevice() { InitializeCriticalSection(&m_deviceLock); }

WaveOutDevice::~WaveOutDevice() { DeleteCriticalSection(&m_deviceLock); }

int WaveOutDevice::open(const SoundFormat* format, uint32_t frames, FillFunction fill,
                        void* user) {
  if (m_isOpen) return kSoundAlreadyOpen;
  if (!format || !fill) return kSoundBadRequest;
  m_fill = fill;
  m_user = user;
  m_format = *format;
  if (!isValidFormat(m_format)) return kSoundBadRequest;

  // The requested latency becomes a buffer count: 4410 frames at 44100 Hz is 100 ms, 3 buffers of
  // 30 ms, which the clamp raises to 4.
  uint64_t latencyMs = uint64_t{frames} * 1000 / m_format.rate;
  m_nextBuffer = 0;
  m_bufferCount = static_cast<uint32_t>(
      std::clamp<uint64_t>(latencyMs / kBufferMs, kMinBuffers, kMaxBuffers));
  bool sixteenBit = (m_format.flags & kFormat16Bit) != 0;
  m_frameBytes = (sixteenBit ? 2 : 1) * m_format.channels;
  // 30 ms of 16-bit stereo at 44100 Hz is 5292 bytes, rounded up to a multiple of 8: 5296.
  m_bufferBytes = (m_format.rate * m_frameBytes * kBufferMs / 1000 + 7) & ~7u;
  m_totalBytes = m_bufferBytes * m_bufferCount;
  m_pcm.reset(new (std::nothrow) uint8_t[m_totalBytes]);
  m_headers.reset(new (std::nothrow) WAVEHDR[m_bufferCount]);
  if (!m_pcm || !m_headers) {
    releaseAll();
    return kSoundNoMemory;
  }
  // Silence is 0 for signed 16-bit and 0x80 for unsigned 8-bit, so the first queued buffers play
  // nothing.
  std::memset(m_pcm.get(), sixteenBit ? 0 : 0x80, m_totalBytes);

  // The callback may run as soon as the wave-out is open: what it signals must exist first.
  m_freeBuffers = CreateSemaphoreW(nullptr, 0, static_cast<LONG>(m_bufferCount + 1), nullptr);
  m_finishedEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  m_stopEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (!m_freeBuffers || !m_finishedEvent || !m_stopEvent) {
    releaseAll();
    return kSoundNoMemory;
  }

  m_waveFormat = {};
  m_waveFormat.wFormatTag = WAVE_FORMAT_PCM;
  m_waveFormat.nChannels = static_cast<WORD>(m_format.channels);
  m_waveFormat.nSamplesPerSec = m_format.rate;
  m_waveFormat.wBitsPerSample = sixteenBit ? 16 : 8;
  m_waveFormat.nBlockAlign = static_cast<WORD>(m_waveFormat.wBitsPerSample / 8 * m_format.channels);
  m_waveFormat.nAvgBytesPerSec = m_format.rate * m_waveFormat.nBlockAlign;
  if (!openWaveOut()) {
    releaseAll();
    return kSoundBadRequest;
  }
  // Paused first, so the queued silence waits until resume.
  waveOutPause(m_waveOut);
  queueAllBuffers();

  // Only once the output exists: a failed open then never leaves a thread behind.
  m_thread = CreateThread(nullptr, 0, &WaveOutDevice::mixingThread, this, CREATE_SUSPENDED,
                          &m_threadId);
  // A failure here still releases the output opened above.
  if (!m_thread) {
    releaseAll();
    return kSoundNoThread;
  }
  SetThreadPriority(m_thread, kMixingThreadPriority);
  m_isOpen = true;
  m_isPaused = true;
  return kSoundOk;
}

bool WaveOutDevice::openWaveOut() {
  UINT devices = waveOutGetNumDevs();
  for (UINT id = 0; id < devices; ++id) {
    // The first device that accepts the format is used.
    if (waveOutOpen(&m_waveOut, id, &m_waveFormat,
                    reinterpret_cast<DWORD_PTR>(&WaveOutDevice::waveOutDone),
                    reinterpret_cast<DWORD_PTR>(this), CALLBACK_FUNCTION) == MMSYSERR_NOERROR) {
      return true;
    }
  }
  m_waveOut = nullptr;
  return false;
}

void WaveOutDevice::queueAllBuffers() {
  for (uint32_t i = 0; i < m_bufferCount; ++i) {
    WAVEHDR& header = m_headers[i];
    // Each header is cleared before it is prepared, as the API needs for a fresh header.
    header = {};
    header.lpData = reinterpret_cast<LPSTR>(m_pcm.get() + i * m_bufferBytes);
    header.dwBufferLength = m_bufferBytes;
    waveOutPrepareHeader(m_waveOut, &header, sizeof(WAVEHDR));
    waveOutWrite(m_waveOut, &header, sizeof(WAVEHDR));
  }
}

void WaveOutDevice::releaseAll() {
  // By now the thread has either finished or was never created, so only its handle is closed.
  closeHandle(m_thread);
  if (m_waveOut) {
    // The platform hands back queued buffers only on a reset; unprepare and close need them back.
    waveOutReset(m_waveOut);
    for (uint32_t i = 0; i < m_bufferCount; ++i) {
      waveOutUnprepareHeader(m_waveOut, &m_headers[i], sizeof(WAVEHDR));
    }
    waveOutClose(m_waveOut);
    m_waveOut = nullptr;
  }
  closeHandle(m_finishedEvent);
  closeHandle(m_stopEvent);
  closeHandle(m_freeBuffers);
  m_headers.reset();
  m_pcm.reset();
  m_isOpen = false;
  m_isPaused = true;
}

int WaveOutDevice::close() {
  if (!m_isOpen) return kSoundNotOpen;
  {
    SoundDeviceLock guard(*this);
    // A paused device has a suspended thread; it must run to see the stop request.
    ResumeThread(m_thread);
    EventModify(m_stopEvent, EVENT_SET);
  }
  // Outside the lock: the thread may need it once more before it sees the stop request.
  WaitForSingleObject(m_finishedEvent, INFINITE);
  releaseAll();
  return kSoundOk;
}

void WaveOutDevice::lock() {
  // Lock and unlock do nothing while closed; both test the same flag, so a guard held across close
  // still pairs up.
  if (m_isOpen) EnterCriticalSection(&m_deviceLock);
}

void WaveOutDevice::unlock() {
  if (m_isOpen) LeaveCriticalSection(&m_deviceLock);
}

void WaveOutDevice::pause() {
  if (!m_isOpen || m_isPaused) return;
  {
    // Under the lock, so the thread is never suspended while it fills a buffer.
    SoundDeviceLock guard(*this);
    waveOutPause(m_waveOut);
    SuspendThread(m_thread);
  }
  m_isPaused = true;
}

void WaveOutDevice::resume() {
  if (!m_isOpen || !m_isPaused) return;
  {
    SoundDeviceLock guard(*this);
    // The thread runs again before the output restarts, so returned buffers are refilled at once.
    ResumeThread(m_thread);
    waveOutRestart(m_waveOut);
  }
  m_isPaused = false;
}

void WaveOutDevice::waveOutDone(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR,
                                DWORD_PTR) {
  // Runs on the platform's callback thread; it only counts a free buffer and leaves the refill to
  // the mixing thread.
  if (instance && message == WOM_DONE) {
    ReleaseSemaphore(reinterpret_cast<WaveOutDevice*>(instance)->m_freeBuffers, 1, nullptr);
  }
}

DWORD WaveOutDevice::mixingThread(LPVOID device) {
  static_cast<WaveOutDevice*>(device)->refillUntilStopped();
  return 0;
}

void WaveOutDevice::refillUntilStopped() {
  auto stopRequested = [this](DWORD waitMs) {
    return WaitForSingleObject(m_stopEvent, waitMs) == WAIT_OBJECT_0;
  };
  bool stopping = false;
  // Between bursts the stop event is polled every millisecond, and free buffers are waited for up
  // to 3 ms at a time.
  while (!stopping && !stopRequested(1)) {
    while (WaitForSingleObject(m_freeBuffers, 3) == WAIT_OBJECT_0) {
      // Checked per buffer too: a device that hands buffers back at once never lets this loop end.
      if (stopRequested(0)) {
        stopping = true;
        break;
      }
      refillNextBuffer();
    }
  }
  // close waits on this event before releasing anything the thread uses.
  EventModify(m_finishedEvent, EVENT_SET);
}

void WaveOutDevice::refillNextBuffer() {
  SoundDeviceLock guard(*this);
  WAVEHDR& header = m_headers[m_nextBuffer];
  LPSTR data = header.lpData;
  DWORD length = header.dwBufferLength;
  m_fill(m_user, reinterpret_cast<uint8_t*>(data), length);
  // The header is unprepared, cleared and prepared again before it is rewritten, keeping only its
  // data pointer and length.
  waveOutUnprepareHeader(m_waveOut, &header, sizeof(WAVEHDR));
  header = {};
  header.lpData = data;
  header.dwBufferLength = length;
  waveOutPrepareHeader(m_waveOut, &header, sizeof(WAVEHDR));
  waveOutWrite(m_waveOut, &header, sizeof(WAVEHDR));
  // The ring index relies on wave-out returning buffers in the order they were written.
  m_nextBuffer = (m_nextBuffer + 1) % m_bufferCount;
}

}  // namespace sound
