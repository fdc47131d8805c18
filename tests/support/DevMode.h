#pragma once
// A display-settings request of the given fields and orientation.
#include "platform/display.h"

inline DEVMODEW displayRequest(DWORD fields, DWORD orientation = DMDO_0) {
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  mode.dmFields = fields;
  mode.dmDisplayOrientation = orientation;
  return mode;
}
