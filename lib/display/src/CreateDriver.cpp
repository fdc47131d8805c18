/*
 * Maps a driver id to the factory for that driver and logs the id in hex; an unknown id yields
 * null.
 */
#include "Driver.h"
#include "Log.h"

namespace display {

std::unique_ptr<Driver> CreateDriver(int id) {
  logLine("CreateDriver( %08X )", static_cast<unsigned>(id));
  switch (id) {
    case kGdiDriver: return makeGdiDriver();
    case kDriverDirect: return makeDriverDirect();
    case kGapiDriver: return makeGapiDriver();
    case kStrongArmDriver: return makeStrongArmDriver();
    case kXScaleDriver: return makeXScaleDriver();
    case kImageon100Driver: return makeImageon100Driver();
    case kSlowFbDriver: return makeSlowFbDriver();
    case kDriverVga: return makeDriverVga();
    // Callers must handle null for an unrecognised id.
    default: return nullptr;
  }
}

}  // namespace display
