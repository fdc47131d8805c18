#include <functional>
#include <mutex>

#include "backend.h"

namespace platform {

namespace {

std::mutex g_mutex;
WaveOutQueue* g_current = nullptr;  // the manual device opened last, while it is open
std::function<void()> g_closeWait;

class ManualOutput : public WaveOutOutput {
 public:
  // A test reads what the device was handed, not what the owner wrote into the buffer later.
  explicit ManualOutput(WaveOutQueue& queue) : m_queue(queue) {
    queue.playBytesAsWritten();
    std::lock_guard guard(g_mutex);
    g_current = &queue;
  }
  ~ManualOutput() override {
    std::function<void()> wait;
    {
      std::lock_guard guard(g_mutex);
      if (g_current == &m_queue) g_current = nullptr;
      wait = g_closeWait;
    }
    if (wait) wait();
  }

 private:
  WaveOutQueue& m_queue;
};

}  // namespace

WaveOutBackend& manualBackend() {
  static SingleDeviceBackend<ManualOutput> backend;
  return backend;
}

size_t queuedWaveOutBuffers() {
  std::lock_guard guard(g_mutex);
  return g_current ? g_current->queued() : 0;
}

bool completeNextWaveOutBuffer(std::vector<uint8_t>* played) {
  std::lock_guard guard(g_mutex);
  return g_current && g_current->pullBuffer(played);
}

void setManualWaveOutCloseWait(std::function<void()> wait) {
  std::lock_guard guard(g_mutex);
  g_closeWait = std::move(wait);
}

}  // namespace platform
