#include "backend.h"
#include "pacer.h"

namespace platform {

namespace {

class NullOutput : public WaveOutOutput {
 public:
  explicit NullOutput(WaveOutQueue& queue) : m_pacer(queue, [](const uint8_t*, size_t) {}) {}
  void pausedChanged(bool paused) override { m_pacer.pausedChanged(paused); }

 private:
  RealTimePacer m_pacer;
};

class NullBackend : public WaveOutBackend {
 public:
  UINT deviceCount() override { return 1; }
  std::unique_ptr<WaveOutOutput> open(UINT, WaveOutQueue& queue) override {
    return std::make_unique<NullOutput>(queue);
  }
};

}  // namespace

WaveOutBackend& nullBackend() {
  static NullBackend backend;
  return backend;
}

}  // namespace platform
