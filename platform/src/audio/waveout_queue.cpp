/*
 * Holds written headers in order and plays them as backends pull bytes. takeBytes walks from the
 * oldest buffer, starting at an offset into it, and each buffer it empties is flagged done and
 * moved to the finished list. A thread of the queue's own calls the owner's callback for each
 * finished header outside the lock, so the callback may call back into the queue. Reset and the
 * destructor wait on the same condition as that thread.
 */
#include "waveout_queue.h"

#include <algorithm>
#include <cstring>

namespace platform {

WaveOutQueue::WaveOutQueue(HWAVEOUT handle, const WAVEFORMATEX& format, WaveOutCallback callback,
                           DWORD_PTR instance)
    : m_handle(handle), m_format(format), m_callback(callback), m_instance(instance) {
  m_callbackThread = std::thread([this] { deliverCallbacks(); });
}

WaveOutQueue::~WaveOutQueue() {
  {
    std::lock_guard guard(m_mutex);
    m_closing = true;
  }
  m_callbacksChanged.notify_all();
  m_callbackThread.join();
}

void WaveOutQueue::write(WAVEHDR* header) {
  std::lock_guard guard(m_mutex);
  // Clears a done flag left from an earlier play of the same header.
  header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
  m_queue.push_back(header);
  if (m_playsBytesAsWritten)
    m_bytesAsWritten.emplace_back(header->lpData, header->lpData + header->dwBufferLength);
}

void WaveOutQueue::playBytesAsWritten() {
  std::lock_guard guard(m_mutex);
  m_playsBytesAsWritten = true;
}

// Called with the lock held; the notify wakes both the callback thread and a reset waiting for the
// list to empty.
void WaveOutQueue::handBack(WAVEHDR* header) {
  header->dwFlags = (header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
  m_finished.push_back(header);
  m_callbacksChanged.notify_all();
}

void WaveOutQueue::takeBytes(uint8_t* out, size_t bytes) {
  while (bytes > 0 && !m_queue.empty()) {
    WAVEHDR* head = m_queue.front();
    // For example, buffers of 100 and 50 bytes pulled for 120 take 100 from the first and hand it
    // back, then 20 from the second, leaving m_headOffset at 20.
    size_t chunk = std::min<size_t>(bytes, head->dwBufferLength - m_headOffset);
    if (out) {
      const auto* from = m_playsBytesAsWritten ? m_bytesAsWritten.front().data()
                                               : reinterpret_cast<const uint8_t*>(head->lpData);
      std::memcpy(out, from + m_headOffset, chunk);
      out += chunk;
    }
    bytes -= chunk;
    m_headOffset += chunk;
    m_playedBytes += chunk;
    if (m_headOffset == head->dwBufferLength) {
      m_queue.pop_front();
      if (m_playsBytesAsWritten) m_bytesAsWritten.pop_front();
      m_headOffset = 0;
      handBack(head);
    }
  }
}

size_t WaveOutQueue::pull(uint8_t* out, size_t bytes) {
  std::lock_guard guard(m_mutex);
  if (m_paused) return 0;
  uint64_t before = m_playedBytes;
  takeBytes(out, bytes);
  // Counted from the played total, so a return below `bytes` means the queue ran dry.
  return static_cast<size_t>(m_playedBytes - before);
}

bool WaveOutQueue::pullBuffer(std::vector<uint8_t>* played) {
  std::lock_guard guard(m_mutex);
  if (m_paused || m_queue.empty()) return false;
  // Starts from the offset, so a buffer partly played by pull gives only its rest.
  size_t rest = m_queue.front()->dwBufferLength - m_headOffset;
  if (played) played->resize(rest);
  takeBytes(played ? played->data() : nullptr, rest);
  return true;
}

void WaveOutQueue::setPaused(bool paused) {
  std::lock_guard guard(m_mutex);
  m_paused = paused;
}

bool WaveOutQueue::paused() {
  std::lock_guard guard(m_mutex);
  return m_paused;
}

void WaveOutQueue::reset() {
  std::unique_lock guard(m_mutex);
  while (!m_queue.empty()) {
    // Buffers go back in queue order, flagged done, just as if they had played.
    handBack(m_queue.front());
    m_queue.pop_front();
  }
  m_bytesAsWritten.clear();
  m_headOffset = 0;
  m_playedBytes = 0;
  // Must not be called from the callback, since it would then wait for its own delivery to end.
  m_callbacksChanged.wait(guard, [this] { return m_finished.empty() && !m_delivering; });
}

size_t WaveOutQueue::queued() {
  std::lock_guard guard(m_mutex);
  return m_queue.size();
}

uint64_t WaveOutQueue::playedBytes() {
  std::lock_guard guard(m_mutex);
  return m_playedBytes;
}

void WaveOutQueue::deliverCallbacks() {
  std::unique_lock guard(m_mutex);
  for (;;) {
    m_callbacksChanged.wait(guard, [this] { return m_closing || !m_finished.empty(); });
    // The list is found empty here only when closing, so every finished header is delivered before
    // the thread ends.
    if (m_finished.empty()) return;
    WAVEHDR* header = m_finished.front();
    m_finished.pop_front();
    // Marks a delivery in flight, so reset does not return while the callback still runs.
    m_delivering = true;
    guard.unlock();
    m_callback(m_handle, WOM_DONE, m_instance, reinterpret_cast<DWORD_PTR>(header), 0);
    guard.lock();
    m_delivering = false;
    m_callbacksChanged.notify_all();
  }
}

}  // namespace platform
