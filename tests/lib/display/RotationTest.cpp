/*
 * Checks that a frame-buffer display whose screen cannot turn still shows frames, and translates
 * stylus points and arrow keys, for every display orientation. The fixture opens a library scope,
 * a test window and a display in that order, and `open` can be called again to switch orientation.
 * `through` sends a message to the window and returns what the window procedure last recorded, so
 * it sees the message after the display's hook has translated it. `onScreen` gives the expected
 * screen position of each frame pixel. The captured screen and the stylus round trip are both
 * checked against it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "display/Display.h"
#include "lib/display/DisplayHandle.h"
#include "lib/display/LibraryScope.h"
#include "platform/display_presets.h"
#include "platform/screen.h"

namespace {

using display::Display;
using display::DisplayParams;


// Defaulted equality lets EXPECT_EQ compare points directly.
struct Point {
  int x;
  int y;
  bool operator==(const Point&) const = default;
};

// A raw frame-buffer device whose screen never turns: every display orientation other than
// the panel's goes through the rotation driver.
DeviceProfile vga(int width, int height, int panelOrientation) {
  DeviceProfile profile = platform::displayPreset(platform::DisplayPath::Vga);
  profile.screenWidth = width;
  profile.screenHeight = height;
  // The panel orientation is how the panel lies in memory; the test for sides that are not
  // multiples of sixteen passes 1 to get a turned panel.
  profile.display.panelOrientation = panelOrientation;
  profile.display.rotations = 0;
  return profile;
}

class RotationTest : public ::testing::Test {
 protected:
  void open(const DeviceProfile& profile, int orientation) {
    // Dropping the previous display, window and scope first lets one test reopen with another
    // orientation.
    TearDown();
    m_scope = std::make_unique<LibraryScope>(profile);
    m_window = std::make_unique<TestWindow>();
    // Width and height start at 0; Create writes the frame size back, which the tests read as
    // `params.width` and `params.height`.
    params = {0, 0, orientation, 1};
    m_display.reset(Display::Create(m_window->handle(), &params));
    ASSERT_NE(m_display, nullptr);
    TestWindow::messages().clear();
  }

  // Resets in reverse of creation order: the display before the window it was made for, and the
  // scope last.
  void TearDown() override {
    m_display.reset();
    m_window.reset();
    m_scope.reset();
  }

  // What the window's own procedure gets for a message sent through the hook.
  RecordedMessage through(UINT message, WPARAM wParam, LPARAM lParam) {
    TestWindow::messages().clear();
    SendMessageW(m_window->handle(), message, wParam, lParam);
    return TestWindow::messages().back();
  }

  Point stylusThrough(Point screen) {
    // Packs the point as a mouse lParam: x in the low 16 bits, y in the high 16. For example, {17,
    // 5} becomes 17 | 5 << 16 = 327697.
    LPARAM position = through(WM_LBUTTONDOWN, MK_LBUTTON, screen.x | screen.y << 16).lParam;
    // Unpacks the same way. This holds only for coordinates from 0 to 65535.
    return {static_cast<int>(position & 0xFFFF), static_cast<int>(position >> 16)};
  }

  // Draws value(x, y) over the whole frame and shows it.
  template <class Value>
  void drawFrame(Value value, int flags) {
    ASSERT_TRUE(m_display->BeginScene());
    display::Buffer* back = m_display->GetBackBuffer();
    for (int y = 0; y < back->height; ++y)
      for (int x = 0; x < back->width; ++x)
        *reinterpret_cast<uint16_t*>(back->pixels + y * back->pitch + x * 2) = value(x, y);
    ASSERT_EQ(m_display->Swap(flags), 1);
  }

  DisplayParams params{};

 private:
  std::unique_ptr<LibraryScope> m_scope;
  std::unique_ptr<TestWindow> m_window;
  DisplayHandle m_display;
};

// Where frame pixel (x, y) shows on an upright 240 x 320 screen for each display orientation.
Point onScreen(int orientation, Point frame) {
  // For example, orientation 3 puts frame pixel (17, 5) at (234, 17), and orientation 1 puts it at
  // (5, 302). Odd orientations give a 320 x 240 frame, so frame x reaches screen y 319.
  switch (orientation) {
    case 3: return {239 - frame.y, frame.x};
    case 2: return {239 - frame.x, 319 - frame.y};
    case 1: return {frame.y, 319 - frame.x};
    default: return frame;
  }
}

// Values wrap modulo 65536. Neighbouring pixels differ by 7 across and by 331 down, so a shifted
// or transposed copy does not match.
uint16_t pattern(int x, int y) { return static_cast<uint16_t>(x * 7 + y * 331 + 1); }

TEST_F(RotationTest, FramesLandTurnedAndTheStylusComesBackToTheFramePixel) {
  for (int orientation : {3, 2, 1}) {
    SCOPED_TRACE(orientation);
    open(vga(240, 320, 0), orientation);
    // Odd orientations swap the sides, so the frame is 320 x 240.
    EXPECT_EQ(params.width, orientation % 2 ? 320 : 240);
    // Adding `flags` to the pattern makes the second frame differ from the first, so a screen
    // still showing the earlier frame fails.
    for (int flags : {0, 1}) {
      drawFrame([&](int x, int y) { return static_cast<uint16_t>(pattern(x, y) + flags); }, flags);
      platform::ScreenImage screen = platform::captureScreen();
      for (int y = 0; y < params.height; ++y)
        for (int x = 0; x < params.width; ++x) {
          Point at = onScreen(orientation, {x, y});
          ASSERT_EQ(screen.at(at.x, at.y), static_cast<uint16_t>(pattern(x, y) + flags))
              << x << "," << y;
        }
    }
    // A stylus touch at the screen spot of a frame pixel must come back as that same frame pixel,
    // corners included.
    for (Point frame : {Point{0, 0}, Point{17, 5}, Point{params.width - 1, params.height - 1}})
      EXPECT_EQ(stylusThrough(onScreen(orientation, frame)), frame);
  }
}

// Neither side is a multiple of sixteen (200 = 12 * 16 + 8 and 296 = 18 * 16 + 8). Checking every
// pixel therefore covers the leftover strips at the edges.
TEST_F(RotationTest, SidesThatAreNotMultiplesOfSixteenTurnWhole) {
  // The panel lies turned, 296 x 200 in memory; the upright frame is 200 x 296.
  open(vga(200, 296, 1), 0);
  ASSERT_EQ(params.width, 200);
  ASSERT_EQ(params.height, 296);
  drawFrame(pattern, 0);
  platform::ScreenImage screen = platform::captureScreen();
  for (int y = 0; y < 296; ++y)
    for (int x = 0; x < 200; ++x) ASSERT_EQ(screen.at(x, y), pattern(x, y)) << x << "," << y;
}

TEST_F(RotationTest, StylusAndArrowsTurnByTheDifferenceOfOrientations) {
  for (int turn = 0; turn < 4; ++turn) {
    SCOPED_TRACE(turn);
    open(vga(240, 320, 0), turn);
    int w = params.width, h = params.height;
    // Entry t is (5, 9) turned t quarter turns inside a w x h frame. For turn 1 with w = 320 it is
    // (310, 5).
    const Point expected[4] = {{5, 9}, {w - 9 - 1, 5}, {w - 5 - 1, h - 9 - 1}, {9, h - 5 - 1}};
    EXPECT_EQ(stylusThrough({5, 9}), expected[turn]);
    for (UINT key = VK_LEFT; key <= VK_DOWN; ++key)
      EXPECT_EQ(through(WM_KEYDOWN, key, 0).wParam, VK_LEFT + (key - VK_LEFT + turn) % 4);
    // Keys other than arrows pass through unchanged.
    EXPECT_EQ(through(WM_KEYUP, 'A', 0).wParam, static_cast<WPARAM>('A'));
  }
  open(vga(240, 320, 0), 2);
  // A half turn sends the screen origin to the opposite frame corner.
  EXPECT_EQ(stylusThrough({0, 0}), (Point{239, 319}));
  open(vga(240, 320, 0), 1);
  EXPECT_EQ(through(WM_KEYDOWN, VK_LEFT, 0).wParam, static_cast<WPARAM>(VK_UP));
  EXPECT_EQ(through(WM_KEYDOWN, VK_DOWN, 0).wParam, static_cast<WPARAM>(VK_LEFT));
}

}  // namespace
