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

class FastBackend : public WaveOutBackend {
 public:
  UINT deviceCount() override { return 1; }
  std::unique_ptr<WaveOutOutput> open(UINT, WaveOutQueue& queue) override {
    return std::make_unique<FastOutput>(queue);
  }
};

}  // namespace

WaveOutBackend& fastBackend() {
  static FastBackend backend;
  return backend;
}

}  // namespace platform
