/*
 * Checks the device presets and the device scope: a known name gives a profile with its platform
 * type, screen width and libraries, and the name's letter case does not matter. A partial or empty
 * name gives nothing, and a DeviceScope makes its profile current only until the scope ends.
 */
#include <gtest/gtest.h>

#include "platform/device.h"
#include "support/DeviceScope.h"

namespace {

TEST(DeviceProfile, Presets) {
  ASSERT_TRUE(devicePreset("pocketpc"));
  EXPECT_EQ(devicePreset("pocketpc")->platformType, u"PocketPC");
  EXPECT_EQ(devicePreset("pocketpc")->libraries.count(u"touch.dll"), 1u);
  EXPECT_EQ(devicePreset("pocketpc-vga")->screenWidth, 480);

  std::optional<DeviceProfile> smartphone = devicePreset("smartphone");
  ASSERT_TRUE(smartphone);
  EXPECT_EQ(smartphone->platformType, u"SmartPhone");
  EXPECT_TRUE(smartphone->registry.empty());
  EXPECT_EQ(smartphone->libraries.count(u"touch.dll"), 0u);

  // Names in any case; nothing else.
  ASSERT_TRUE(devicePreset("PocketPC-VGA"));
  EXPECT_EQ(devicePreset("PocketPC-VGA")->screenWidth, 480);
  ASSERT_TRUE(devicePreset("SMARTPHONE"));
  EXPECT_EQ(devicePreset("SMARTPHONE")->platformType, u"SmartPhone");
  EXPECT_FALSE(devicePreset("pocket"));
  EXPECT_FALSE(devicePreset(""));
}

TEST(DeviceProfile, SetAndRestore) {
  // Taken as a copy before the scope, so the check after the block compares with the device that
  // was in force beforehand.
  DeviceProfile before = currentDevice();
  {
    DeviceScope scope(*devicePreset("smartphone"));
    EXPECT_EQ(currentDevice().platformType, u"SmartPhone");
  }
  EXPECT_EQ(currentDevice().platformType, before.platformType);
}

}  // namespace
