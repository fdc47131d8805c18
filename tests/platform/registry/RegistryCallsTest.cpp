/*
 * Tests RegOpenKeyExW, RegQueryValueExW and RegCloseKey against a registry built from a
 * DeviceScope profile, where each entry is a full value path with its string data. Keys are not
 * listed separately: a key exists only as a prefix of some value path, and names match without
 * regard to case.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/registry.h"
#include "support/DeviceScope.h"

namespace {

DeviceProfile deviceWithTouchDriver() {
  DeviceProfile device;
  // Only a value is given. HKLM, HARDWARE, DEVICEMAP and TOUCH exist as keys because they lead to
  // it.
  device.registry = {{u"HKLM\\HARDWARE\\DEVICEMAP\\TOUCH\\DriverName", u"tchdrv.dll"}};
  return device;
}

TEST(RegistryCalls, ReadsAStringValue) {
  DeviceScope scope(deviceWithTouchDriver());
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"hardware\\DeviceMap\\Touch", 0, KEY_READ, &key),
            ERROR_SUCCESS);

  DWORD type = 0, size = 0;
  // With no buffer, the call reports the type and the size needed: 10 characters plus a
  // terminator, 11 units or 22 bytes.
  EXPECT_EQ(RegQueryValueExW(key, u"DriverName", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 11 * sizeof(char16_t));

  char16_t text[256];
  // A 4-byte buffer is too small, so the call gives ERROR_MORE_DATA and sets size to the full 22
  // bytes.
  size = 4;
  EXPECT_EQ(RegQueryValueExW(key, u"DriverName", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(text), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 11 * sizeof(char16_t));
  size = sizeof(text);
  EXPECT_EQ(RegQueryValueExW(key, u"drivername", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(text), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(text), u"tchdrv.dll");
  EXPECT_EQ(RegQueryValueExW(key, u"Other", nullptr, nullptr, nullptr, &size),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  // A key handle that has been closed is no longer valid.
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

TEST(RegistryCalls, KeysExistOnlyAboveValues) {
  DeviceScope scope(deviceWithTouchDriver());
  HKEY hardware = nullptr, touch = nullptr, missing = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"HARDWARE", 0, KEY_READ, &hardware), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyExW(hardware, u"DEVICEMAP\\TOUCH", 0, KEY_READ, &touch), ERROR_SUCCESS);
  // A partial key name does not match as a prefix, and missing stays null.
  EXPECT_EQ(RegOpenKeyExW(hardware, u"DEVICEMAP\\TOU", 0, KEY_READ, &missing),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(missing, nullptr);
  // The values exist under HKLM only, so the same path under HKEY_CURRENT_USER is not found.
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"HARDWARE", 0, KEY_READ, &missing),
            ERROR_FILE_NOT_FOUND);
  RegCloseKey(touch);
  RegCloseKey(hardware);
}

}  // namespace
