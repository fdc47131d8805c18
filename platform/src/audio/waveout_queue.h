#pragma once
// One open wave-out device: the queue of written buffers that a backend plays from, and the
// thread that hands finished buffers back to the owner's callback in order.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/waveout.h"

namespace platform {

class WaveOutQueue {
 public:
  WaveOutQueue(HWAVEOUT handle, const WAVEFORMATEX& format, WaveOutCallback callback,
               DWORD_PTR instance);
  // Delivers the callbacks still due, then ends the callback thread.
  ~WaveOutQueue();
  WaveOutQueue(const WaveOutQueue&) = delete;
  WaveOutQueue& operator=(const WaveOutQueue&) = delete;

  const WAVEFORMATEX& format() const { return m_format; }

  void write(WAVEHDR* header);
  // Before the first write: each buffer plays what it held when it was written, as on a device
  // that takes the bytes at once, so that what the owner changes in a queued buffer is not heard.
  void playBytesAsWritten();
  // Plays up to `bytes` queued bytes into `out` (null: nowhere) and hands back every buffer it
  // finishes. Returns the bytes taken: 0 while paused.
  size_t pull(uint8_t* out, size_t bytes);
  // Plays the rest of the oldest buffer; false when nothing is queued or output is paused.
  bool pullBuffer(std::vector<uint8_t>* played);

  void setPaused(bool paused);
  bool paused();
  // Hands back every queued buffer, waits until their callbacks ran and sets the position to 0.
  void reset();
  size_t queued();
  uint64_t playedBytes();

 private:
  void handBack(WAVEHDR* header);
  void takeBytes(uint8_t* out, size_t bytes);
  void deliverCallbacks();

  HWAVEOUT m_handle;
  WAVEFORMATEX m_format;
  WaveOutCallback m_callback;
  DWORD_PTR m_instance;

  std::mutex m_mutex;
  std::deque<WAVEHDR*> m_queue;
  bool m_playsBytesAsWritten = false;
  std::deque<std::vector<uint8_t>> m_bytesAsWritten;  // one for each queued buffer, while asked
  size_t m_headOffset = 0;
  bool m_paused = false;
  uint64_t m_playedBytes = 0;

  std::condition_variable m_callbacksChanged;
  std::deque<WAVEHDR*> m_finished;
  bool m_delivering = false;
  bool m_closing = false;
  std::thread m_callbackThread;
};

}  // namespace platform
