#pragma once
// Device profiles that lead the display-driver library down each of its paths, and devices
// whose OEM text picks each of the host's keyboard tables. Each starts from the default profile.
#include <string>
#include <vector>

#include "platform/device.h"

namespace platform {

enum class DisplayPath {
  GdiOnly,  // an 8-bit screen: nothing but GDI
  Vga,  // the raw frame-buffer escape on a 480 x 640 screen
  GapiDram,  // gx.dll handing out a memory buffer it copies to the panel
  GapiDirect,  // gx.dll handing out the frame buffer itself
  DriverDirectDma,  // the GX device escape with gxdma.dll
  DriverDirect,  // the GX device escape alone
  StrongArm,  // a StrongARM with its LCD controller (the escape gives the address)
  XScale,  // likewise on an XScale
  Imageon,  // a Toshiba e740 with its graphics chip
  MediaQ,  // a frame buffer inside a graphics chip's memory, slow to write
};

DeviceProfile displayPreset(DisplayPath path);

struct KeyboardDevice {
  std::u16string oemName;
  std::u16string platformType;
};

// One device per OEM text that selects a keyboard table, plus a smartphone, a "KOVS100" device
// and the "Handheld Reference Board".
std::vector<KeyboardDevice> keyboardDevices();
DeviceProfile keyboardPreset(const KeyboardDevice& device);

}  // namespace platform
