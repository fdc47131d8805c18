/*
 * Tests the display-related libraries that a device profile provides. A display preset chooses
 * which libraries exist and how they behave, and DisplayDeviceScope installs it. Each test loads a
 * library with LoadLibraryW, looks up exports by name and checks the effect through captureScreen
 * or the platform's recorders. Drawing into a memory buffer, a DMA copy or an overlay transfer
 * reaches the captured screen only at the step that ends it.
 */
#include <gtest/gtest.h>

#include "platform/aygshell.h"
#include "platform/corelink.h"
#include "platform/display_presets.h"
#include "platform/gx.h"
#include "platform/gxdma.h"
#include "platform/module.h"
#include "platform/phone.h"
#include "platform/screen.h"
#include "support/DisplayDeviceScope.h"
#include "support/TestWindow.h"

namespace {

// Looks up an export by name and casts it to the given function-pointer type. A missing export
// gives a null pointer of that type, which callers here do not always check.
template <class Procedure>
Procedure entry(HMODULE module, const char16_t* name) {
  return reinterpret_cast<Procedure>(GetProcAddressW(module, name));
}

TEST(DisplayLibrariesTest, LibrariesAndExportsFollowTheProfile) {
  DeviceProfile profile = platform::displayPreset(platform::DisplayPath::GapiDirect);
  // removedExports takes names in library!export form and drops those exports from the preset
  // while the rest stay.
  profile.display.removedExports = {std::u16string(u"gx.dll!") + gx::kSuspend};
  DisplayDeviceScope device(profile);
  HMODULE gx = LoadLibraryW(u"gx.dll");
  ASSERT_NE(gx, nullptr);
  EXPECT_NE(GetProcAddressW(gx, gx::kResume), nullptr);
  EXPECT_EQ(GetProcAddressW(gx, gx::kSuspend), nullptr);
  // The direct GAPI preset does not provide the DMA library.
  EXPECT_EQ(LoadLibraryW(u"gxdma.dll"), nullptr);
  FreeLibrary(gx);
}

TEST(DisplayLibrariesTest, GxDrawsUprightAndCopiesOnlyTheViewportFromItsMemoryBuffer) {
  DeviceProfile profile = platform::displayPreset(platform::DisplayPath::GapiDram);
  // Even with panel orientation 3, the properties below are expected to be 240 wide and 320 high,
  // so GX callers draw upright.
  profile.display.panelOrientation = 3;
  DisplayDeviceScope device(profile);
  TestWindow window;
  HMODULE gx = LoadLibraryW(u"gx.dll");
  ASSERT_TRUE(entry<GXOpenDisplayProc>(gx, gx::kOpenDisplay)(window.handle(), GX_FULLSCREEN));
  // A second open while the display is already open fails.
  EXPECT_FALSE(entry<GXOpenDisplayProc>(gx, gx::kOpenDisplay)(window.handle(), GX_FULLSCREEN));
  auto properties = entry<GXGetDisplayPropertiesProc>(gx, gx::kGetDisplayProperties)();
  EXPECT_EQ(properties.cxWidth, 240u);
  EXPECT_EQ(properties.cyHeight, 320u);
  EXPECT_TRUE(entry<GXVoidProc>(gx, gx::kIsDisplayDRAMBuffer)());
  // The viewport has top 10 and height 1. Only row 10 is copied to the screen at GXEndDraw, so the
  // write to row 11 stays 0 there.
  entry<GXSetViewportProc>(gx, gx::kSetViewport)(10, 1, 0, 0);
  auto* origin = static_cast<uint8_t*>(entry<GXBeginDrawProc>(gx, gx::kBeginDraw)());
  ASSERT_NE(origin, nullptr);
  // Addresses a pixel through the reported pitches rather than a fixed row layout. For x 4 and y
  // 10, the offset is 4 times cbxPitch plus 10 times cbyPitch.
  auto put = [&](int x, int y, uint16_t value) {
    *reinterpret_cast<uint16_t*>(origin + x * properties.cbxPitch + y * properties.cbyPitch) = value;
  };
  put(4, 10, 0x1111);
  put(4, 11, 0x2222);
  // Before GXEndDraw the writes exist only in the memory buffer, so the screen still shows 0.
  EXPECT_EQ(platform::captureScreen().at(4, 10), 0);
  ASSERT_TRUE(entry<GXVoidProc>(gx, gx::kEndDraw)());
  auto screen = platform::captureScreen();
  EXPECT_EQ(screen.at(4, 10), 0x1111);
  EXPECT_EQ(screen.at(4, 11), 0);
  EXPECT_TRUE(entry<GXVoidProc>(gx, gx::kCloseDisplay)());
  FreeLibrary(gx);
}

TEST(DisplayLibrariesTest, DmaCopiesRectanglesOfThePanelAndIsBusyAfterwards) {
  DeviceProfile profile = platform::displayPreset(platform::DisplayPath::DriverDirectDma);
  // dmaBusyPolls 2 makes IsDMAReady answer false twice after a copy before it answers true again,
  // as the three checks below show.
  profile.display.dmaBusyPolls = 2;
  DisplayDeviceScope device(profile);
  HMODULE dma = LoadLibraryW(u"gxdma.dll");
  auto toPanel = entry<DmaCopyProc>(dma, u"DmaDRAMtoVRAM");
  auto ready = entry<IsDMAReadyProc>(dma, u"IsDMAReady");
  EXPECT_TRUE(ready());
  // A width of 244 exceeds the 240-pixel panel, so the copy is refused.
  EXPECT_FALSE(toPanel(0, 0, 244, 1));  // wider than the panel
  EXPECT_TRUE(toPanel(0, 0, 240, 320));
  EXPECT_FALSE(ready());
  EXPECT_FALSE(ready());
  EXPECT_TRUE(ready());
  FreeLibrary(dma);
}

TEST(DisplayLibrariesTest, OverlayShowsItsSurfaceWhenATransferEnds) {
  DisplayDeviceScope device(platform::displayPreset(platform::DisplayPath::Imageon));
  HMODULE chip = LoadLibraryW(u"CoreLinkLib.dll");
  ASSERT_NE(chip, nullptr);
  entry<AtiVoidProc>(chip, u"AtiCore_ProcessAttach")();
  AtiSurface surface = nullptr;
  ASSERT_TRUE(entry<AtiAllocateSurfaceProc>(chip, u"AtiCore_AllocateSurface")(&surface, 240, 320));
  ASSERT_TRUE(entry<AtiVoidProc>(chip, u"AtiCore_AllocOverlay")());
  ASSERT_TRUE(entry<AtiSetupOverlayProc>(chip, u"AtiCore_SetupOverlay")(
      surface, 0, 240 << 16 | 240, 320 << 16 | 320, 0, 8));
  entry<AtiSetOverlayOnOffProc>(chip, u"AtiCore_SetOverlayOnOff")(TRUE);
  // The transfer gives a pointer to the surface's 16-bit pixels at 240 per row, so index 240 + 1
  // is x 1, y 1.
  auto* pixels = static_cast<uint16_t*>(
      entry<AtiSetupMemoryTransferProc>(chip, u"AtiCore_SetupMemoryTransfer")(surface));
  ASSERT_NE(pixels, nullptr);
  pixels[240 + 1] = 0x4444;
  EXPECT_EQ(platform::captureScreen().at(1, 1), 0);
  // The pixel reaches the screen only once the memory transfer is terminated.
  entry<AtiVoidProc>(chip, u"AtiCore_TerminateMemoryTransfer")();
  EXPECT_EQ(platform::captureScreen().at(1, 1), 0x4444);
  entry<AtiVoidProc>(chip, u"AtiCore_ReleaseOverlay")();
  entry<AtiDestroySurfaceProc>(chip, u"AtiCore_DestroySurface")(surface);
  FreeLibrary(chip);
}

TEST(DisplayLibrariesTest, FullScreenHidesAndShowsTheTaskBar) {
  DisplayDeviceScope device(DeviceProfile{});
  TestWindow window;
  HMODULE shell = LoadLibraryW(u"aygshell.dll");
  auto fullScreen = entry<SHFullScreenProc>(shell, u"SHFullScreen");
  HWND taskBar = FindWindowW(u"HHTaskBar", nullptr);
  ASSERT_TRUE(fullScreen(window.handle(), SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON));
  // ShowWindow returns whether the window was visible before the call. False here shows that
  // SHFullScreen hid the task bar, and true below shows that it was shown again.
  EXPECT_FALSE(ShowWindow(taskBar, SW_HIDE));  // it was hidden already
  ASSERT_TRUE(fullScreen(window.handle(), SHFS_SHOWTASKBAR));
  EXPECT_TRUE(ShowWindow(taskBar, SW_SHOW));
  entry<SHSetImeModeProc>(shell, u"SHSetImeMode")(window.handle(), 7);
  // The IME mode is only recorded, and lastImeMode reads it back.
  EXPECT_EQ(platform::lastImeMode(), 7);
  FreeLibrary(shell);
}

TEST(DisplayLibrariesTest, PhoneCallsAreRecorded) {
  DeviceProfile profile;
  profile.libraries.insert(u"phone.dll");
  DisplayDeviceScope device(profile);
  HMODULE phone = LoadLibraryW(u"phone.dll");
  auto makeCall = entry<PhoneMakeCallProc>(phone, u"PhoneMakeCall");
  // The first field, the structure size, is given as 24.
  PHONEMAKECALLINFO call{24, PMCF_DEFAULT, u"+420123", nullptr, nullptr, nullptr};
  EXPECT_EQ(makeCall(&call), 0);
  // A null call info is refused with a non-zero result and is not recorded, so only one number is
  // listed.
  EXPECT_NE(makeCall(nullptr), 0);
  EXPECT_EQ(platform::phoneCalls(), std::vector<std::u16string>{u"+420123"});
  FreeLibrary(phone);
}

}  // namespace
