/*
 * Returns the library's per-process caches to their first state: video detection, window hooks,
 * LCD probes, copy routines, hardware, device model and system bindings. It also makes the next
 * log line start the file anew.
 */
#include "display/ProcessState.h"

#include "CopyRoutines.h"
#include "DeviceModel.h"
#include "Hardware.h"
#include "LcdProbe.h"
#include "Log.h"
#include "SystemBindings.h"
#include "VideoDetect.h"
#include "WindowHook.h"

namespace display {

void resetProcessState() {
  resetVideoDetect();
  resetWindowHooks();
  resetLcdProbes();
  resetCopyRoutines();
  resetHardware();
  resetDeviceModel();
  resetSystemBindings();
  resetLog();
}

}  // namespace display
