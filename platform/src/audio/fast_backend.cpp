#include <cstdint>

#include "backend.h"

namespace platform {

namespace {

// Plays every buffer the moment it is written, so a test captures output as fast as it is mixed.
class FastOutput : public WaveOutOutput {
 public:
  explicit FastOutput(WaveOutQueue& queue) : m_queue(queue) {}
  void written() override { m_queue.pull(nullptr, SIZE_MAX); }
  void pausedChanged(bool paused) override {
    if (!paused) m_queue.pull(nullptr, SIZE_MAX);
  }

 private:
  WaveOutQueue& m_queue;
};

}  // namespace

WaveOutBackend& fastBackend() {
  static SingleDeviceBackend<FastOutput> backend;
  return backend;
}

}  // namespace platform
