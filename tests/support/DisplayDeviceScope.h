#pragma once
// Makes the stand-in play `profile` with a fresh screen, window system and display libraries
// under the headless backend and a fake clock; the previous device comes back afterwards.
#include "platform/backend.h"
#include "platform/device.h"
#include "platform/notices.h"
#include "support/FakeClockScope.h"

class DisplayDeviceScope {
 public:
  explicit DisplayDeviceScope(const DeviceProfile& profile) : m_previous(currentDevice()) {
    setCurrentDevice(profile);
    platform::useHeadlessBackend();
  }
  ~DisplayDeviceScope() {
    setCurrentDevice(m_previous);
    platform::useHeadlessBackend();
  }
  DisplayDeviceScope(const DisplayDeviceScope&) = delete;
  DisplayDeviceScope& operator=(const DisplayDeviceScope&) = delete;

  FakeClockScope clock;

 private:
  DeviceProfile m_previous;
};
