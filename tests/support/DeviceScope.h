#pragma once
// Makes the stand-in play `profile` for the lifetime of the object, then the previous device.
#include "platform/device.h"

class DeviceScope {
 public:
  explicit DeviceScope(const DeviceProfile& profile) : m_previous(currentDevice()) {
    setCurrentDevice(profile);
  }
  ~DeviceScope() { setCurrentDevice(m_previous); }
  DeviceScope(const DeviceScope&) = delete;
  DeviceScope& operator=(const DeviceScope&) = delete;

 private:
  DeviceProfile m_previous;
};
