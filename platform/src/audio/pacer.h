#pragma once
// Takes bytes from a wave-out queue at the format's byte rate on a thread of its own, as a sound
// card would; time spent paused does not count.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "waveout_queue.h"

namespace platform {

class RealTimePacer {
 public:
  // `played` receives each stretch of output, silence included where the queue ran dry.
  using Sink = std::function<void(const uint8_t* data, size_t bytes)>;
  RealTimePacer(WaveOutQueue& queue, Sink played);
  ~RealTimePacer();
  RealTimePacer(const RealTimePacer&) = delete;
  RealTimePacer& operator=(const RealTimePacer&) = delete;

  void pausedChanged(bool paused);

 private:
  void run();

  WaveOutQueue& m_queue;
  Sink m_played;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stopping = false;
  bool m_paused = false;
  std::thread m_thread;
};

}  // namespace platform
