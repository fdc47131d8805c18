#pragma once
// The device the stand-in pretends to be. Tests install a profile to run every device-specific
// path; the game runs with the default one (a Pocket PC) or with the preset named by the
// environment variable VEXEL_DEVICE. Extend with what a platform call needs to answer.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/display_hardware.h"
#include "platform/wintypes.h"

struct DeviceProfile {
  std::u16string platformType = u"PocketPC";  // SystemParametersInfoW(SPI_GETPLATFORMTYPE)
  std::u16string oemName = u"Linux Handheld";  // SystemParametersInfoW(SPI_GETOEMINFO)
  DWORD osMajor = 5;
  DWORD osMinor = 1;
  DWORD osBuild = 0;
  int screenWidth = 240;
  int screenHeight = 320;
  // Optional platform libraries that load ("aygshell.dll", "gx.dll", "sms.dll", ...), lower case.
  std::set<std::u16string> libraries = {u"aygshell.dll", u"touch.dll"};
  // Registry string values, keyed "HKLM\\<key path>\\<value name>".
  std::map<std::u16string, std::u16string> registry = {
      {u"HKLM\\HARDWARE\\DEVICEMAP\\TOUCH\\DriverName", u"touch.dll"}};
  // Screen, escapes, display libraries and display hardware.
  DisplayHardware display;
};

inline constexpr const char* kDeviceVariable = "VEXEL_DEVICE";

// The named presets, in any case: "pocketpc" (the default), "pocketpc-vga" and "smartphone"
// (no touch screen); nothing for another name.
std::optional<DeviceProfile> devicePreset(std::string_view name);

// Chosen on first use from VEXEL_DEVICE; an unknown name falls back to the default with a
// warning that lists the names. Set profiles before other threads start reading them.
const DeviceProfile& currentDevice();
void setCurrentDevice(const DeviceProfile& profile);
