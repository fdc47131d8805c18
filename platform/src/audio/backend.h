#pragma once
// What each wave-out backend provides: its device count and, per open device, an output that
// plays from the device's queue until it is destroyed.
#include <memory>

#include "platform/audio.h"
#include "waveout_queue.h"

namespace platform {

class WaveOutOutput {
 public:
  // Stops taking from the queue before it returns.
  virtual ~WaveOutOutput() = default;
  virtual void written() {}
  virtual void pausedChanged(bool /*paused*/) {}
};

class WaveOutBackend {
 public:
  virtual ~WaveOutBackend() = default;
  virtual UINT deviceCount() = 0;
  // Null when the device cannot play `queue.format()` exactly.
  virtual std::unique_ptr<WaveOutOutput> open(UINT deviceId, WaveOutQueue& queue) = 0;
};

// A backend of one device whose output needs only the queue.
template <class Output>
class SingleDeviceBackend : public WaveOutBackend {
 public:
  UINT deviceCount() override { return 1; }
  std::unique_ptr<WaveOutOutput> open(UINT, WaveOutQueue& queue) override {
    return std::make_unique<Output>(queue);
  }
};

WaveOutBackend& sdlBackend();
WaveOutBackend& nullBackend();
WaveOutBackend& fastBackend();
WaveOutBackend& fileBackend();
WaveOutBackend& manualBackend();

WaveOutBackend& currentBackend();
std::string waveOutFilePath();

}  // namespace platform
