#pragma once
// The device the stand-in pretends to be. Tests install a profile to run every device-specific
// path; the game runs with the default one. Extend with what a platform call needs to answer.
#include <map>
#include <set>
#include <string>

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
  std::set<std::u16string> libraries = {u"aygshell.dll"};
  // Registry string values, keyed "HKLM\\<key path>\\<value name>".
  std::map<std::u16string, std::u16string> registry;
};

const DeviceProfile& currentDevice();
void setCurrentDevice(const DeviceProfile& profile);
