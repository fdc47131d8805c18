#pragma once
// A device profile whose system libraries lack one export, to make a driver path unavailable.
#include "platform/device.h"

inline DeviceProfile withoutExport(DeviceProfile profile, const char16_t* removed) {
  profile.display.removedExports.insert(removed);
  return profile;
}
