/*
 * Checks that `SwapFrom`, which shows a frame held by the caller, gives the same screen and the
 * same number of pushed frames as drawing that frame into the back buffer and calling `Swap`. The
 * comparison covers window and frame-buffer paths, a quarter-turned display and a frame smaller
 * than the display. `showOnce` builds a fresh scope, window and display for each run, so both ways
 * start from the same state. A second test checks that `SwapFrom` leaves the back buffer's
 * contents alone and returns 0 for a null frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "lib/display/DisplayHandle.h"
#include "lib/display/LibraryScope.h"
#include "platform/display_presets.h"
#include "platform/screen.h"

namespace swap_from_test {

using display::DisplayParams;
using platform::DisplayPath;

uint16_t pattern(int x, int y) { return static_cast<uint16_t>(x * 7 + y * 1013 + 5); }

// A frame held by the caller, `width` x `height`, rows padded as a DIB's are.
struct Frame {
  // Each row is rounded up to a multiple of 4 bytes. For example, width 199 gives 398 bytes,
  // rounded to 400.
  Frame(int width, int height)
      : pitch((width * 2 + 3) & ~3), pixels(static_cast<size_t>(pitch) * height) {
    // `buffer` points into this object's own vector, so a copied Frame would still point at the
    // original's pixels.
    buffer = {width, height, pitch, pixels.data(), false};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) putPixel(buffer, x, y, pattern(x, y));
  }
  int pitch;
  std::vector<uint8_t> pixels;
  display::Buffer buffer{};
};

struct Case {
  const char* name;
  DeviceProfile profile;
  int orientation;
  // Frame size against the display's: 0 for the same.
  int widthLess;
  int heightLess;
};

// What the screen shows after one frame, put through SwapFrom or drawn into the back buffer.
platform::ScreenImage showOnce(const Case& test, bool swapFrom, uint64_t& pushed) {
  LibraryScope scope(test.profile);
  TestWindow window;
  DisplayParams params{0, 0, test.orientation, 1};
  DisplayHandle display(display::Display::Create(window.handle(), &params));
  EXPECT_NE(display, nullptr);
  // Returns an empty image when Create fails. The failure is already recorded by the EXPECT above.
  if (!display) return {};
  Frame frame(params.width - test.widthLess, params.height - test.heightLess);
  // Counting the difference leaves out frames pushed while the display was being created.
  const uint64_t before = platform::pushedFrames();
  if (swapFrom) {
    EXPECT_EQ(display->SwapFrom(&frame.buffer), 1);
  } else {
    EXPECT_TRUE(display->BeginScene());
    display::Buffer* back = display->GetBackBuffer();
    for (int y = 0; y < frame.buffer.height; ++y)
      for (int x = 0; x < frame.buffer.width; ++x) putPixel(*back, x, y, pattern(x, y));
    EXPECT_EQ(display->Swap(0), 1);
  }
  pushed = platform::pushedFrames() - before;
  return platform::captureScreen();
}

TEST(SwapFromTest, ShowsTheFrameAsDrawingItIntoTheBackBufferAndSwappingDoes) {
  DeviceProfile turning = platform::displayPreset(DisplayPath::Vga);
  const Case cases[] = {
      {"window, frame of the screen's size", platform::displayPreset(DisplayPath::GdiOnly),
       display::kOrientationAny, 0, 0},
      {"window, smaller frame", platform::displayPreset(DisplayPath::GdiOnly),
       display::kOrientationAny, 40, 20},
      {"frame buffer", platform::displayPreset(DisplayPath::Vga), display::kOrientationAny, 0, 0},
      {"frame buffer turned a quarter", turning, 1, 0, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    uint64_t pushedBySwap = 0, pushedBySwapFrom = 0;
    // The back-buffer path runs first and serves as the reference for the SwapFrom run.
    const platform::ScreenImage drawn = showOnce(test, false, pushedBySwap);
    const platform::ScreenImage shown = showOnce(test, true, pushedBySwapFrom);
    ASSERT_EQ(shown.width, drawn.width);
    ASSERT_EQ(shown.height, drawn.height);
    for (int y = 0; y < drawn.height; ++y)
      for (int x = 0; x < drawn.width; ++x)
        ASSERT_EQ(shown.at(x, y), drawn.at(x, y)) << x << "," << y;
    // SwapFrom must push exactly as many frames to the screen as Swap does.
    EXPECT_EQ(pushedBySwapFrom, pushedBySwap);
  }
}

TEST(SwapFromTest, TheBackBufferKeepsWhatItHeldAndNoFrameIsNothing) {
  LibraryScope scope(platform::displayPreset(DisplayPath::GdiOnly));
  TestWindow window;
  DisplayParams params{0, 0, display::kOrientationAny, 1};
  DisplayHandle display(display::Display::Create(window.handle(), &params));
  ASSERT_NE(display, nullptr);
  ASSERT_TRUE(display->BeginScene());
  // This one marked pixel is the back buffer's content that SwapFrom must not overwrite.
  putPixel(*display->GetBackBuffer(), 3, 4, 0x1234);
  ASSERT_EQ(display->Swap(0), 1);

  Frame frame(params.width, params.height);
  ASSERT_EQ(display->SwapFrom(&frame.buffer), 1);
  // The caller's frame is shown in place of the back buffer's pixel.
  EXPECT_EQ(platform::captureScreen().at(3, 4), pattern(3, 4));
  ASSERT_TRUE(display->BeginScene());
  const display::Buffer* back = display->GetBackBuffer();
  // Reads the 16-bit pixel at row 4, column 3, at byte offset 4 * pitch + 6. It still holds
  // 0x1234.
  EXPECT_EQ(*reinterpret_cast<const uint16_t*>(back->pixels + 4 * back->pitch + 3 * 2), 0x1234);
  ASSERT_EQ(display->Swap(0), 1);
  // A null frame returns 0 and leaves the screen as the last Swap left it.
  EXPECT_EQ(display->SwapFrom(nullptr), 0);
  EXPECT_EQ(platform::captureScreen().at(3, 4), 0x1234);
}

}  // namespace swap_from_test
