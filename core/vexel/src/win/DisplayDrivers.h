#pragma once
// The process's display drivers: "ravo", "gdi" and "extesc", made once and in this order, which
// is the order of the search by name; the first is the default.
#include <string_view>

#include "win/DisplayDriver.h"

namespace tqm::host {

// Does nothing when the drivers exist.
void createDisplayDrivers();
// Deletes every driver.
void destroyDisplayDrivers();
// The driver whose name equals `name` without regard to case, else the first; null before
// createDisplayDrivers.
DisplayDriver* chooseDisplayDriver(const char16_t* name);

}  // namespace tqm::host
