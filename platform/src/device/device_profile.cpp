/*
 * Picks the device the program runs as: named presets, matched without regard to case, and a
 * process-wide profile that is read once from the environment variable on first use and that
 * setCurrentDevice may later replace.
 */
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/device.h"

namespace {

DeviceProfile smartphone() {
  DeviceProfile device;
  device.platformType = u"SmartPhone";
  device.screenWidth = 176;
  device.screenHeight = 220;
  device.libraries = {u"aygshell.dll"};
  device.registry.clear();
  return device;
}

DeviceProfile pocketPcVga() {
  DeviceProfile device;
  device.screenWidth = 480;
  device.screenHeight = 640;
  return device;
}

constexpr const char* kPresetNames = "pocketpc, pocketpc-vga, smartphone";

// An unset or empty variable quietly gives the default profile; an unknown name gives it too, but
// only after a warning on standard error.
DeviceProfile profileFromEnvironment() {
  const char* name = std::getenv(kDeviceVariable);
  if (!name || !*name) return DeviceProfile();
  if (std::optional<DeviceProfile> preset = devicePreset(name)) return *preset;
  std::fprintf(stderr, "%s=%s names no device (the devices: %s); using \"pocketpc\"\n",
               kDeviceVariable, name, kPresetNames);
  return DeviceProfile();
}

// The profile is built on the first call, so the environment is read only once; later changes to
// the variable go unseen.
DeviceProfile& installedDevice() {
  static DeviceProfile device = profileFromEnvironment();
  return device;
}

}  // namespace

std::optional<DeviceProfile> devicePreset(std::string_view given) {
  std::string name(given);
  // Case is ignored, so "PocketPC-VGA" picks the same preset as "pocketpc-vga".
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name == "pocketpc") return DeviceProfile();
  if (name == "pocketpc-vga") return pocketPcVga();
  if (name == "smartphone") return smartphone();
  return std::nullopt;
}

const DeviceProfile& currentDevice() { return installedDevice(); }

void setCurrentDevice(const DeviceProfile& profile) { installedDevice() = profile; }
