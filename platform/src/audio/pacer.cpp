/*
 * Runs the pacer's thread. Each period it works out how many bytes the clock says are due, pulls
 * them from the queue over silence, and passes them to the sink. A pause stops the count, and a
 * restart begins it again from zero. The stop flag is checked under the same lock, and the
 * destructor joins the thread.
 */
#include "pacer.h"

#include <chrono>
#include <vector>

namespace platform {

namespace {
constexpr auto kPeriod = std::chrono::milliseconds(5);
}

RealTimePacer::RealTimePacer(WaveOutQueue& queue, Sink played)
    : m_queue(queue), m_played(std::move(played)) {
  m_thread = std::thread([this] { run(); });
}

RealTimePacer::~RealTimePacer() {
  {
    std::lock_guard guard(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_all();
  m_thread.join();
}

void RealTimePacer::pausedChanged(bool paused) {
  {
    std::lock_guard guard(m_mutex);
    m_paused = paused;
  }
  m_wake.notify_all();
}

void RealTimePacer::run() {
  using Clock = std::chrono::steady_clock;
  const WAVEFORMATEX& format = m_queue.format();
  const uint64_t blockAlign = format.nBlockAlign;
  // 8-bit PCM is unsigned with its midpoint at 0x80; 16-bit is signed with silence at 0.
  const uint8_t silence = format.wBitsPerSample == 8 ? 0x80 : 0;
  std::vector<uint8_t> chunk;
  // Bytes due since `start`: the output keeps pace with the clock, whatever the wake-up jitter.
  Clock::time_point start = Clock::now();
  uint64_t taken = 0;
  std::unique_lock guard(m_mutex);
  while (!m_stopping) {
    if (m_paused) {
      m_wake.wait(guard, [this] { return m_stopping || !m_paused; });
      start = Clock::now();
      taken = 0;
      continue;
    }
    m_wake.wait_for(guard, kPeriod);
    if (m_stopping || m_paused) continue;
    // The lock is dropped while pulling and calling the sink, so pausedChanged and the destructor
    // are not held up by them.
    guard.unlock();
    auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    // At 176400 bytes a second, 5 ms gives 882 bytes, rounded down to 880 for 4-byte blocks, so a
    // frame is never split.
    uint64_t due = static_cast<uint64_t>(elapsed.count()) * format.nAvgBytesPerSec / 1000000;
    due -= due % blockAlign;
    if (due > taken) {
      // Silence fills what the queue cannot supply; pull overwrites only the bytes it takes.
      chunk.assign(due - taken, silence);
      m_queue.pull(chunk.data(), chunk.size());
      m_played(chunk.data(), chunk.size());
      taken = due;
    }
    guard.lock();
  }
}

}  // namespace platform
