/*
 * Tests Display::Create on device presets run inside a LibraryScope. For each preset, Create must
 * choose the expected driver id, which is read back from the library log, and the expected swap
 * effect, and it must write the chosen parameters back. A pixel drawn into the back buffer must
 * then show on the captured screen after Swap. Further tests cover orientation negotiation,
 * cleanup after a failed create (which restores the window procedure), a limit of sixteen hooked
 * windows, and stopping frames while the window is inactive.
 */
#include <gtest/gtest.h>

#include <memory>

#include "display/Display.h"
#include "lib/display/DisplayHandle.h"
#include "lib/display/LibraryScope.h"
#include "lib/display/WithoutExport.h"
#include "platform/display_presets.h"
#include "platform/screen.h"

namespace {

using display::Display;
using display::DisplayParams;
using platform::DisplayPath;

// A 16-bit pixel value drawn into the back buffer and then looked for in the screen capture.
constexpr uint16_t kMarker = 0xA5C3;


// params is passed by reference because Create writes back the width, orientation and swap effect
// it settled on.
DisplayHandle create(HWND window, DisplayParams& params) {
  return DisplayHandle(Display::Create(window, &params));
}

TEST(CreateTest, EveryDriverKindPutsTheFrameOnTheScreen) {
  struct Case {
    const char* name;
    DeviceProfile profile;
    int driver;
    int swapEffect;
  };
  // The last case removes an export that the Imageon setup needs, so that driver fails to set up
  // and creation falls back to driver 1.
  const Case cases[] = {
      {"gdi", platform::displayPreset(DisplayPath::GdiOnly), 1, 2},
      {"vga", platform::displayPreset(DisplayPath::Vga), 8, 2},
      {"gapi, memory buffer", platform::displayPreset(DisplayPath::GapiDram), 3, 2},
      {"gapi, frame buffer", platform::displayPreset(DisplayPath::GapiDirect), 3, 2},
      {"direct with dma", platform::displayPreset(DisplayPath::DriverDirectDma), 2, 2},
      {"direct", platform::displayPreset(DisplayPath::DriverDirect), 2, 2},
      {"strongarm", platform::displayPreset(DisplayPath::StrongArm), 4, 2},
      {"xscale", platform::displayPreset(DisplayPath::XScale), 5, 2},
      {"imageon", platform::displayPreset(DisplayPath::Imageon), 6, 2},
      {"slow frame buffer", platform::displayPreset(DisplayPath::MediaQ), 7, 1},
      {"a failing candidate falls through",
       withoutExport(platform::displayPreset(DisplayPath::Imageon),
                     u"corelinklib.dll!AtiCore_SetupMemoryTransfer"),
       1, 2},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    LibraryScope scope(test.profile);
    // Every clock reading advances 20000 microseconds.
    ClockOverride slowWorld(20000);  // the MediaQ benchmark measures a slow clear
    TestWindow window;
    DisplayParams params{240, 320, display::kOrientationAny, 0};
    DisplayHandle display = create(window.handle(), params);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(scope.chosenDriver(), test.driver);
    EXPECT_EQ(params.swapEffect, test.swapEffect);
    EXPECT_EQ(params.orientation, 0);
    EXPECT_EQ(params.width, platform::captureScreen().width);
    // There is no back buffer until BeginScene is called.
    EXPECT_EQ(display->GetBackBuffer(), nullptr);
    // Each pass draws to a different row (33, then 34), so the second check cannot pass on the
    // first frame's pixel.
    for (int flags : {0, 1}) {
      ASSERT_TRUE(display->BeginScene());
      display::Buffer* back = display->GetBackBuffer();
      ASSERT_NE(back, nullptr);
      putPixel(*back, 17, 33 + flags, kMarker);
      EXPECT_EQ(display->Swap(flags), 1);
      EXPECT_EQ(platform::captureScreen().at(17, 33 + flags), kMarker);
    }
    // A Swap without a new BeginScene returns 0.
    EXPECT_EQ(display->Swap(0), 0);
  }
}

// Asking for any orientation with zero size on a panel turned to 3 gets orientation 3, the 640x480
// mode and kSwapKeep, and GetParams reports the same orientation.
TEST(CreateTest, ParametersInEffect) {
  DeviceProfile turned = platform::displayPreset(DisplayPath::Vga);
  turned.display.panelOrientation = 3;
  LibraryScope scope(turned);
  TestWindow window;
  DisplayParams any{0, 0, display::kOrientationAny, 0};
  DisplayHandle display = create(window.handle(), any);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(any.orientation, 3);
  EXPECT_EQ(any.width, 640);
  EXPECT_EQ(any.height, 480);
  EXPECT_EQ(any.swapEffect, display::kSwapKeep);
  DisplayParams inEffect = display->GetParams();
  EXPECT_EQ(inEffect.orientation, 3);
  EXPECT_EQ(display->SetUpdateRect(nullptr), 1);
}

// Per the supported-mode rules in DetectionTest, a 240x300 mode at orientation 0 offers only
// orientation 0, so asking for orientation 1 fails. The log shows the teardown.
TEST(CreateTest, AnOrientationNoModeHasMakesCreateFail) {
  DeviceProfile narrow = platform::displayPreset(DisplayPath::Vga);
  narrow.screenWidth = 240;
  narrow.screenHeight = 300;
  LibraryScope scope(narrow);
  TestWindow window;
  DisplayParams params{240, 300, 1, 1};
  EXPECT_EQ(create(window.handle(), params), nullptr);
  EXPECT_NE(scope.log().find("Failed, destroying internal structures"), std::string::npos);
  // The failed display gave the window its procedure back.
  EXPECT_EQ(GetWindowLongW(window.handle(), GWL_WNDPROC),
            GetWindowLongW(TestWindow(false).handle(), GWL_WNDPROC));
}

// Sixteen displays hook sixteen windows and a seventeenth create fails. Dropping one display frees
// a slot for it.
TEST(CreateTest, SixteenWindowsCanBeHookedButNotASeventeenth) {
  LibraryScope scope(platform::displayPreset(DisplayPath::GdiOnly));
  std::vector<std::unique_ptr<TestWindow>> windows;
  std::vector<DisplayHandle> displays;
  for (int i = 0; i < 16; ++i) {
    windows.push_back(std::make_unique<TestWindow>());
    DisplayParams params{240, 320, display::kOrientationAny, 1};
    displays.push_back(create(windows.back()->handle(), params));
    ASSERT_NE(displays.back(), nullptr) << i;
  }
  TestWindow seventeenth;
  DisplayParams params{240, 320, display::kOrientationAny, 1};
  EXPECT_EQ(create(seventeenth.handle(), params), nullptr);
  // pop_back destroys that display through DisplayDeleter, which frees a hook slot.
  displays.pop_back();
  EXPECT_NE(create(seventeenth.handle(), params), nullptr);
}

// While the window is inactive, BeginScene fails and Swap returns 0, and the task bar can be shown
// again. Reactivating the window lets frames through once more.
TEST(CreateTest, DeactivationStopsFramesUntilTheWindowIsActiveAgain) {
  LibraryScope scope(platform::displayPreset(DisplayPath::Vga));
  TestWindow window;
  DisplayParams params{480, 640, display::kOrientationAny, 1};
  DisplayHandle display = create(window.handle(), params);
  ASSERT_NE(display, nullptr);
  HWND taskBar = FindWindowW(u"HHTaskBar", nullptr);
  SendMessageW(window.handle(), WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_FALSE(display->BeginScene());
  EXPECT_EQ(display->Swap(0), 0);
  EXPECT_TRUE(ShowWindow(taskBar, SW_SHOW));  // the shell got its task bar back
  SendMessageW(window.handle(), WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_TRUE(display->BeginScene());
  EXPECT_EQ(display->Swap(0), 1);
}

}  // namespace
