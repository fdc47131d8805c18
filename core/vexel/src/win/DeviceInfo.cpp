/*
 * Asks the platform for the device's platform type, OEM text and major version, giving empty text
 * or 0 when a call fails.
 */
#include "win/DeviceInfo.h"

#include "platform/system.h"

namespace tqm::host {

namespace {

// The platform answers into fixed buffers of these sizes.
constexpr UINT kPlatformTypeBytes = 255;
constexpr UINT kOemTextBytes = 256;

std::u16string systemText(UINT action, UINT bytes) {
  // Sized for the larger request, so either call fits, and zero-filled so the returned text ends
  // in a terminator.
  char16_t text[kOemTextBytes / sizeof(char16_t)] = {};
  if (!SystemParametersInfoW(action, bytes, text, 0)) return u"";
  return text;
}

}  // namespace

std::u16string devicePlatformType() { return systemText(SPI_GETPLATFORMTYPE, kPlatformTypeBytes); }

std::u16string deviceOemText() { return systemText(SPI_GETOEMINFO, kOemTextBytes); }

uint32_t deviceOsMajorVersion() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  return GetVersionExW(&version) ? version.dwMajorVersion : 0;
}

}  // namespace tqm::host
