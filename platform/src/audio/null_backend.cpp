/*
 * Discards wave-out output at the format's real-time rate, so buffers finish and their callbacks
 * come as on a real device, with nothing heard.
 */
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

}  // namespace

WaveOutBackend& nullBackend() {
  static SingleDeviceBackend<NullOutput> backend;
  return backend;
}

}  // namespace platform
