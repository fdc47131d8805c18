/*
 * Answers two Windows system queries from the current device profile: one copies its platform type
 * or OEM name into the caller's buffer, and the other fills a version record with its OS numbers.
 */
#include "platform/text.h"
#include "platform/device.h"
#include "platform/system.h"

BOOL SystemParametersInfoW(UINT action, UINT param, LPVOID data, UINT) {
  const DeviceProfile& device = currentDevice();
  const std::u16string* text = action == SPI_GETPLATFORMTYPE ? &device.platformType
                               : action == SPI_GETOEMINFO    ? &device.oemName
                                                             : nullptr;
  if (!text) return FALSE;
  // The buffer size arrives in bytes, so 10 bytes give 5 units: room for 4 characters and the
  // terminator.
  return platform::text::copyTerminated(*text, static_cast<char16_t*>(data),
                                        param / sizeof(char16_t));
}

BOOL GetVersionExW(OSVERSIONINFOW* info) {
  if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW)) return FALSE;
  const DeviceProfile& device = currentDevice();
  *info = {};
  info->dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
  info->dwMajorVersion = device.osMajor;
  info->dwMinorVersion = device.osMinor;
  info->dwBuildNumber = device.osBuild;
  info->dwPlatformId = VER_PLATFORM_WIN32_CE;
  return TRUE;
}
