/*
 * Tests how `Swap` writes into device frame buffers. Row copies at odd widths and padded pitches
 * must stop at the buffer's end. A slow frame-buffer path must write only changed words, but the
 * whole frame after the window is deactivated and reactivated, and with keeping buffers it holds
 * the last frame. Waits on hardware that never gets ready must not hold a frame back, and DMA must
 * reach the last column of a narrow screen. `rawFrame` and `gxFrame` fetch frame pointers through
 * ExtEscape, so tests can plant and read words behind the driver.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "lib/display/DisplayHandle.h"
#include "lib/display/LibraryScope.h"
#include "platform/display.h"
#include "platform/display_presets.h"
#include "platform/screen.h"

namespace swap_test {

using display::DisplayParams;
using platform::DisplayPath;

// Planted where Swap must not write, and checked afterwards.
constexpr uint16_t kGuard = 0xDEAD;

uint16_t pattern(int x, int y) { return static_cast<uint16_t>(x * 5 + y * 977 + 3); }

template <class Request>
void* escapeRecord(int escape, Request* record) {
  HDC screen = GetDC(nullptr);
  ExtEscape(screen, escape, 0, nullptr, sizeof *record, record);
  ReleaseDC(nullptr, screen);
  return record;
}

uint8_t* rawFrame() {
  RawFrameBufferInfo info{};
  escapeRecord(GETRAWFRAMEBUFFER, &info);
  return static_cast<uint8_t*>(info.pFramePointer);
}

uint16_t* gxFrame() {
  GXDeviceInfo info{};
  info.Version = 100;
  escapeRecord(GETGXINFO, &info);
  return static_cast<uint16_t*>(info.pvFrameBuffer);
}

// Leaves the scene open, so the caller must Swap to show it.
void drawWhole(display::Display& display, uint16_t (*value)(int, int)) {
  ASSERT_TRUE(display.BeginScene());
  display::Buffer* back = display.GetBackBuffer();
  for (int y = 0; y < back->height; ++y)
    for (int x = 0; x < back->width; ++x) putPixel(*back, x, y, value(x, y));
}

TEST(SwapTest, CopiesRowsOfEveryWidthAndPitchWithoutPassingTheFrameBuffer) {
  struct Case {
    int width;
    int panelPitch;
  };
  // The cases are an odd width, a 240-wide panel with 496-byte rows (480 bytes of pixels plus 16
  // of padding), and a width of 238.
  for (Case test : {Case{239, 0}, Case{240, 496}, Case{238, 0}}) {
    SCOPED_TRACE(test.width);
    DeviceProfile profile = platform::displayPreset(DisplayPath::Vga);
    profile.screenWidth = test.width;
    profile.screenHeight = 320;
    profile.display.panelPitch = test.panelPitch;
    LibraryScope scope(profile);
    TestWindow window;
    DisplayParams params{0, 0, display::kOrientationAny, 1};
    DisplayHandle display(display::Display::Create(window.handle(), &params));
    ASSERT_NE(display, nullptr);
    // A panel pitch of 0 means packed rows of width * 2 bytes.
    int pitch = test.panelPitch ? test.panelPitch : test.width * 2;
    // The first byte after 320 rows. For width 239 that is 320 * 478 = 152960 bytes in.
    uint8_t* end = rawFrame() + 320 * pitch;
    std::memcpy(end, &kGuard, sizeof kGuard);
    drawWhole(*display, pattern);
    ASSERT_EQ(display->Swap(0), 1);
    uint16_t guard;
    std::memcpy(&guard, end, sizeof guard);
    EXPECT_EQ(guard, kGuard);
    platform::ScreenImage screen = platform::captureScreen();
    for (int y = 0; y < 320; ++y)
      for (int x = 0; x < test.width; ++x) ASSERT_EQ(screen.at(x, y), pattern(x, y)) << x << "," << y;
  }
}

class SlowFrameBufferTest : public ::testing::Test {
 protected:
  void open(int orientation, int swapEffect) {
    params = {0, 0, orientation, swapEffect};
    display.reset(display::Display::Create(window.handle(), &params));
    ASSERT_NE(display, nullptr);
    // Checks that the preset led to driver 7, so the tests below run on this fixture's path and
    // not another.
    ASSERT_EQ(scope.chosenDriver(), 7);
    frame = gxFrame();
  }

  void swapFrame() { ASSERT_EQ(display->Swap(0), 1); }

  LibraryScope scope{platform::displayPreset(DisplayPath::MediaQ)};
  ClockOverride slowWorld{20000};
  TestWindow window;
  DisplayParams params{};
  DisplayHandle display;
  // Set by `open`; the frame is read as 240 words per row.
  uint16_t* frame = nullptr;
};

TEST_F(SlowFrameBufferTest, WritesOnlyChangedWordsAndTheWholeFrameAfterResume) {
  open(display::kOrientationAny, 1);
  EXPECT_EQ(params.swapEffect, 1);
  drawWhole(*display, pattern);
  swapFrame();
  // Pixel (3, 7) is word 240 * 7 + 3.
  EXPECT_EQ(frame[240 * 7 + 3], pattern(3, 7));

  // An identical frame writes nothing: a word changed behind the driver's back stays.
  frame[0] = kGuard;
  drawWhole(*display, pattern);
  swapFrame();
  EXPECT_EQ(frame[0], kGuard);

  // Only pixel (9, 2) differs from the previous frame.
  drawWhole(*display, [](int x, int y) { return x == 9 && y == 2 ? kGuard : pattern(x, y); });
  swapFrame();
  EXPECT_EQ(frame[240 * 2 + 9], kGuard);
  // Word 0 was unchanged in the back buffer, so the planted guard survives this swap too.
  EXPECT_EQ(frame[0], kGuard);

  // After losing and regaining activation, the next swap rewrites every word, planted ones
  // included.
  SendMessageW(window.handle(), WM_ACTIVATE, WA_INACTIVE, 0);
  SendMessageW(window.handle(), WM_ACTIVATE, WA_ACTIVE, 0);
  drawWhole(*display, pattern);
  swapFrame();
  EXPECT_EQ(frame[0], pattern(0, 0));
  EXPECT_EQ(frame[240 * 2 + 9], pattern(9, 2));
}

TEST_F(SlowFrameBufferTest, KeepingBuffersHoldTheLastFrame) {
  open(0, display::kSwapKeep);
  EXPECT_EQ(params.swapEffect, display::kSwapKeep);
  drawWhole(*display, pattern);
  swapFrame();
  frame[1] = kGuard;
  ASSERT_TRUE(display->BeginScene());
  display::Buffer* back = display->GetBackBuffer();
  // With kSwapKeep, the back buffer still holds the previous frame when the next scene begins.
  EXPECT_EQ(reinterpret_cast<uint16_t*>(back->pixels)[240 * 4 + 4], pattern(4, 4));
  putPixel(*back, 4, 4, 0x0101);
  swapFrame();
  EXPECT_EQ(frame[240 * 4 + 4], 0x0101);
  // Only the changed word (4, 4) was written, so the guard planted at word 1 remains.
  EXPECT_EQ(frame[1], kGuard);
}

TEST(WaitTest, HardwareThatNeverGetsReadyDoesNotHoldTheFrame) {
  // Each profile sets a counter or register that keeps its hardware from reporting ready. Swap(1)
  // must still return 1, and the pixel must still reach the screen.
  DeviceProfile stuckDma = platform::displayPreset(DisplayPath::DriverDirectDma);
  stuckDma.display.dmaBusyPolls = -1;
  DeviceProfile busyLcd = platform::displayPreset(DisplayPath::XScale);
  busyLcd.display.xscaleLcd.ldcmd0 = 1u << 26;
  DeviceProfile lateStrongArm = platform::displayPreset(DisplayPath::StrongArm);
  lateStrongArm.display.strongArmLcd.dcar1 = lateStrongArm.display.strongArmLcd.dbar1;
  for (const DeviceProfile& profile : {stuckDma, busyLcd, lateStrongArm}) {
    LibraryScope scope(profile);
    TestWindow window;
    DisplayParams params{0, 0, display::kOrientationAny, 1};
    DisplayHandle display(display::Display::Create(window.handle(), &params));
    ASSERT_NE(display, nullptr);
    // A second frame makes Swap face hardware left busy by the first.
    for (int frame = 0; frame < 2; ++frame) {
      ASSERT_TRUE(display->BeginScene());
      putPixel(*display->GetBackBuffer(), 1, 1, 0x2468);
      EXPECT_EQ(display->Swap(1), 1);
    }
    EXPECT_EQ(platform::captureScreen().at(1, 1), 0x2468);
  }
}

TEST(WaitTest, DmaNeverReachesPastTheScreenSide) {
  DeviceProfile profile = platform::displayPreset(DisplayPath::DriverDirectDma);
  // A width of 238 puts the last column at 237, which the pixel below tests.
  profile.screenWidth = 238;
  LibraryScope scope(profile);
  TestWindow window;
  DisplayParams params{0, 0, display::kOrientationAny, 1};
  DisplayHandle display(display::Display::Create(window.handle(), &params));
  ASSERT_NE(display, nullptr);
  ASSERT_EQ(scope.chosenDriver(), 2);
  ASSERT_TRUE(display->BeginScene());
  putPixel(*display->GetBackBuffer(), 237, 3, 0x1357);
  display->Swap(0);
  EXPECT_EQ(platform::captureScreen().at(237, 3), 0x1357);
}

}  // namespace swap_test
