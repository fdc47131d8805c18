#pragma once
// The output device as its owner sees it: open with a fill function, a lock shared with the
// device's thread, and pause and resume of the whole output.
#include "sound/SoundFormat.h"

namespace sound {

class SoundDevice {
 public:
  // Does not close: the owner closes first.
  virtual ~SoundDevice() = default;
  // `frames` is the latency wanted, in frames at `format->rate`. Opens paused.
  virtual int open(const SoundFormat* format, uint32_t frames, FillFunction fill, void* user) = 0;
  virtual int close() = 0;
  virtual void lock() = 0;
  virtual void unlock() = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
};

// Holds the device lock for a scope.
class SoundDeviceLock {
 public:
  explicit SoundDeviceLock(SoundDevice& device) : m_device(device) { m_device.lock(); }
  ~SoundDeviceLock() { m_device.unlock(); }
  SoundDeviceLock(const SoundDeviceLock&) = delete;
  SoundDeviceLock& operator=(const SoundDeviceLock&) = delete;

 private:
  SoundDevice& m_device;
};

}  // namespace sound
