/*
 * Tests the library's bindings to system calls. Device models are read from the start of the OEM
 * text, and processor kinds from the identification register. `ChangeDisplaySettingsExBound` is
 * checked with the system export removed and with the orientation fix on a MotoQ. `AllKeys` and
 * `SHFullScreen` are checked with their exports removed. `device` builds each profile from the
 * GDI-only preset with an OEM name and a set of removed exports, and every case gets its own
 * LibraryScope.
 */
#include <gtest/gtest.h>

#include "support/DevMode.h"

#include "DeviceModel.h"
#include "Orientation.h"
#include "SystemBindings.h"
#include "lib/display/LibraryScope.h"
#include "platform/coredll.h"
#include "platform/display_presets.h"

namespace {

DeviceProfile device(const char16_t* oem, std::initializer_list<const char16_t*> removed = {}) {
  DeviceProfile profile = platform::displayPreset(platform::DisplayPath::GdiOnly);
  profile.oemName = oem;
  for (const char16_t* entry : removed) profile.display.removedExports.insert(entry);
  return profile;
}

TEST(DeviceModelTest, ModelsByTheStartOfTheOemText) {
  // Matching ignores case ("motoq" gives 8). A longer name wins ("MotoQ9c" gives 9 over "MotoQ"),
  // and "MotoQ 9h" gives 0, not 8. Empty or unknown text gives 0.
  const std::pair<const char16_t*, int> cases[] = {
      {u"MotoQ", 8},           {u"motoq", 8},          {u"MotoQ9c", 9},
      {u"MOTOQ9C Special", 9}, {u"MotoQ 9h", 0},       {u"Compaq iPAQ H3800 Series", 1},
      {u"Typhoon", 3},         {u"toshiba E750", 7},   {u"SAMSUNG SCH-i760", 10},
      {u"HTC VOYAGER", 11},    {u"Linux Handheld", 0}, {u"", 0},
  };
  for (auto [oem, model] : cases) {
    LibraryScope scope(device(oem));
    EXPECT_EQ(display::deviceModel(), model);
  }
}

TEST(DeviceModelTest, ProcessorKindFromTheIdentificationRegister) {
  const std::pair<DWORD, int> cases[] = {
      {0x6901B119, 1}, {0x69052D06, 2}, {0x69052100, 2}, {0x69054117, 0}, {0x41129200, 0}};
  for (auto [id, kind] : cases) {
    DeviceProfile profile = device(u"Linux Handheld");
    profile.display.processorId = id;
    LibraryScope scope(profile);
    EXPECT_EQ(display::cpuKind(), kind) << std::hex << id;
  }
}

TEST(SystemBindingsTest, WithoutTheSystemCallAScreenThatKnowsOnlyUpright) {
  LibraryScope scope(device(u"Linux Handheld", {u"coredll.dll!ChangeDisplaySettingsEx"}));
  struct Case {
    DEVMODEW mode;
    DWORD flags;
    LONG result;
  };
  DEVMODEW small = displayRequest(1);
  small.dmSize = 100;
  // A too-small dmSize gives BADPARAM before anything else. Flags of 0 give BADFLAGS. Only a reset
  // to DMDO_0 succeeds, and testing DM_DISPLAYORIENTATION fails.
  const Case cases[] = {
      {small, CDS_TEST, DISP_CHANGE_BADPARAM},
      {displayRequest(1), 0, DISP_CHANGE_BADFLAGS},
      {displayRequest(1, DMDO_90), CDS_TEST, DISP_CHANGE_SUCCESSFUL},
      {displayRequest(DM_DISPLAYQUERYORIENTATION), CDS_TEST, DISP_CHANGE_SUCCESSFUL},
      {displayRequest(DM_DISPLAYORIENTATION), CDS_TEST, DISP_CHANGE_FAILED},
      {displayRequest(1, DMDO_0), CDS_RESET, DISP_CHANGE_SUCCESSFUL},
      {displayRequest(1, DMDO_90), CDS_RESET, DISP_CHANGE_FAILED},
  };
  for (Case test : cases) {
    EXPECT_EQ(display::ChangeDisplaySettingsExBound(nullptr, &test.mode, nullptr, test.flags, nullptr),
              test.result);
    // Successful queries report the screen as upright.
    if (test.result == DISP_CHANGE_SUCCESSFUL && test.flags == CDS_TEST) {
      EXPECT_EQ(test.mode.dmDisplayOrientation, DMDO_0);
    }
  }
  EXPECT_EQ(display::queryScreenOrientation(), 0);
}

TEST(SystemBindingsTest, OrientationFixTurnsRequestsOnAndAnswersBack) {
  DeviceProfile profile = device(u"MotoQ");
  profile.display.rotations = DMDO_90 | DMDO_180 | DMDO_270;
  LibraryScope scope(profile);
  // The screen is upright; the fixed call reports it a quarter turn back.
  DEVMODEW query = displayRequest(DM_DISPLAYORIENTATION);
  ASSERT_EQ(display::ChangeDisplaySettingsExBound(nullptr, &query, nullptr, CDS_TEST, nullptr), 0);
  // The real orientation is DMDO_0, reported one quarter turn back as DMDO_270.
  EXPECT_EQ(query.dmDisplayOrientation, DMDO_270);
  DEVMODEW turn = displayRequest(DM_DISPLAYORIENTATION, DMDO_0);
  ASSERT_EQ(display::ChangeDisplaySettingsExBound(nullptr, &turn, nullptr, CDS_RESET, nullptr), 0);
  DEVMODEW actual = displayRequest(DM_DISPLAYORIENTATION);
  ChangeDisplaySettingsEx(nullptr, &actual, nullptr, CDS_TEST, nullptr);
  // Asking the fixed call for DMDO_0 sets DMDO_90 on the system, one quarter turn on.
  EXPECT_EQ(actual.dmDisplayOrientation, DMDO_90);
  DEVMODEW small = displayRequest(DM_DISPLAYORIENTATION);
  small.dmSize = 10;
  EXPECT_EQ(display::ChangeDisplaySettingsExBound(nullptr, &small, nullptr, CDS_TEST, nullptr),
            DISP_CHANGE_BADPARAM);
  display::applyOrientationFix();  // at most once: a second wrap would turn twice
  DEVMODEW again = displayRequest(DM_DISPLAYORIENTATION);
  display::ChangeDisplaySettingsExBound(nullptr, &again, nullptr, CDS_TEST, nullptr);
  // With the screen at DMDO_90, one quarter back reads DMDO_0; two wraps would read DMDO_270. So
  // the second apply left a single wrap.
  EXPECT_EQ(again.dmDisplayOrientation, DMDO_0);
  EXPECT_NE(scope.log().find("CoreDLL: Applying orientation fix"), std::string::npos);
}

TEST(SystemBindingsTest, FallBacksForAllKeysAndFullScreen) {
  LibraryScope scope(device(u"Linux Handheld",
                            {u"coredll.dll!AllKeys", u"aygshell.dll!SHFullScreen"}));
  EXPECT_FALSE(display::AllKeys(TRUE));
  EXPECT_TRUE(display::AllKeys(FALSE));
  // The system's all-keys state stays off, whatever the fallback returns.
  EXPECT_FALSE(platform::allKeysOn());
  TestWindow window;
  HWND taskBar = FindWindowW(u"HHTaskBar", nullptr);
  EXPECT_EQ(display::SHFullScreen(window.handle(), SHFS_HIDETASKBAR), 1);
  // ShowWindow returns the previous visibility, so FALSE shows the fallback had already hidden the
  // task bar.
  EXPECT_FALSE(ShowWindow(taskBar, SW_HIDE));
  EXPECT_EQ(display::SHFullScreen(window.handle(), SHFS_SHOWTASKBAR), 1);
  // TRUE shows that SHFS_SHOWTASKBAR had made the task bar visible again.
  EXPECT_TRUE(ShowWindow(taskBar, SW_SHOW));
}

}  // namespace
