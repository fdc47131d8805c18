/*
 * Exercises the emulated GDI screen device. 16-bit DIB sections are blitted or handed to
 * SetDIBitsToDevice, and the result is read back through captureScreen, panelPixel and the
 * pushedFrames counter. Each fixture test runs inside a DisplayDeviceScope with a default
 * DeviceProfile, which the checks show is a 240 by 320, 16 bpp screen held as RGB565. makeDib
 * gives a test a bitmap and memory DC pair. Resource tables and panel orientation are set through
 * platform hooks.
 */
#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "platform/resources.h"
#include "platform/screen.h"
#include "support/DisplayDeviceScope.h"
#include "support/TestWindow.h"

namespace {

// A DIB section, its pixel pointer and the memory DC it is selected into. The DC must go first:
// DeleteObject on a bitmap still selected fails, as a later test shows.
struct Dib {
  HBITMAP bitmap;
  uint16_t* bits;
  HDC dc;
};

// A negative height makes the DIB top-down and a positive one bottom-up. The masks are copied into
// bmiColors for BI_BITFIELDS; BI_RGB with an empty list leaves them zero and means 5-5-5. Callers
// assert that bitmap is non-null.
Dib makeDib(int width, int height, DWORD compression, std::initializer_list<DWORD> masks) {
  BITMAPINFO info{};
  // Size, width, height, planes, bit count and compression; image size, resolutions and colour
  // counts stay zero.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 16, compression, 0, 0, 0, 0, 0};
  std::copy(masks.begin(), masks.end(), info.bmiColors);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bitmap);
  return {bitmap, static_cast<uint16_t*>(bits), dc};
}

class GdiTest : public ::testing::Test {
 protected:
  DisplayDeviceScope device{DeviceProfile{}};
};

TEST_F(GdiTest, BlitToTheScreenConvertsEachLayoutToThePanel) {
  struct Case {
    DWORD compression;
    std::initializer_list<DWORD> masks;
    uint16_t stored;
  };
  // Pure red in each layout; green's top bit set to show how 5-bit green widens.
  const Case cases[] = {{BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, 0xF800 | 0x0420},
                        {BI_RGB, {}, 0x7C00 | 0x0200},
                        {BI_BITFIELDS, {0x7C00, 0x03E0, 0x001F}, 0x7C00 | 0x0200}};
  // Each stored value must reach the 565 panel as 0xFC20. For example, 5-bit green 16 (0x0200)
  // becomes 6-bit green 33 (0x0420): it is shifted left one, with its top bit copied into the new
  // low bit. The 565 case passes through unchanged.
  for (const Case& test : cases) {
    // Height -2 gives a 4x2 top-down DIB. bits[1] is the second pixel of the top row, so the blit
    // at (10, 20) puts it at screen (11, 20).
    Dib dib = makeDib(4, -2, test.compression, test.masks);
    ASSERT_NE(dib.bitmap, nullptr);
    dib.bits[1] = test.stored;
    HDC screen = GetDC(nullptr);
    uint64_t frames = platform::pushedFrames();
    ASSERT_TRUE(BitBlt(screen, 10, 20, 4, 2, dib.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(platform::captureScreen().at(11, 20), 0xF800 | 0x0420);
    // A single BitBlt to the screen DC pushes exactly one frame to the panel.
    EXPECT_EQ(platform::pushedFrames(), frames + 1);
    ReleaseDC(nullptr, screen);
    DeleteDC(dib.dc);
    DeleteObject(dib.bitmap);
  }
}

TEST_F(GdiTest, BottomUpDibAndClippingAtTheScreenEdge) {
  Dib dib = makeDib(2, 2, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F});
  dib.bits[0] = 0x1111;  // the bottom row comes first in memory
  dib.bits[2] = 0x2222;
  HDC screen = GetDC(nullptr);
  // At (238, 318) only 2 columns and 2 rows remain on the 240x320 screen, exactly the 2x2 source.
  // In this bottom-up DIB, bits[2] is the top row, so it lands at y 318 and bits[0] lands at y
  // 319.
  ASSERT_TRUE(BitBlt(screen, 238, 318, 4, 4, dib.dc, 0, 0, SRCCOPY));
  auto image = platform::captureScreen();
  EXPECT_EQ(image.at(238, 318), 0x2222);
  EXPECT_EQ(image.at(238, 319), 0x1111);
  // Negative origins move both sides together.
  ASSERT_TRUE(BitBlt(screen, -1, 0, 2, 1, dib.dc, 0, 0, SRCCOPY));
  // At x -1 source column 0 falls off the screen, so screen (0, 0) gets column 1 of the top row,
  // which is bits[3].
  EXPECT_EQ(platform::captureScreen().at(0, 0), dib.bits[3]);
  // A raster operation other than SRCCOPY is refused.
  EXPECT_FALSE(BitBlt(screen, 0, 0, 1, 1, dib.dc, 0, 0, 0x00EE0086));
  ReleaseDC(nullptr, screen);
  DeleteDC(dib.dc);
  DeleteObject(dib.bitmap);
}

// A caller's DIB goes to the screen as the same DIB selected into a DC would by BitBlt: rows
// padded to whole words, each layout converted, clipped at the edges.
TEST_F(GdiTest, DibBitsFromTheCallerReachTheScreenAsABlitOfThemWould) {
  struct Case {
    const char* name;
    int width;
    DWORD compression;
    std::initializer_list<DWORD> masks;
    int x, y;  // on the screen
  };
  // Width 3 checks row padding; the last two cases hang off opposite screen corners, so clipping
  // has to trim the source too.
  const Case cases[] = {{"5-6-5, odd width", 3, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, 10, 20},
                        {"5-5-5", 4, BI_RGB, {}, 0, 0},
                        {"past the right and bottom edges", 5, BI_BITFIELDS,
                         {0xF800, 0x07E0, 0x001F}, 237, 318},
                        {"left of and above the screen", 5, BI_RGB, {}, -2, -1}};
  constexpr int kHeight = 3;
  // A full-screen zeroed top-down DIB. Blitting it resets the screen, so the BitBlt result and the
  // SetDIBitsToDevice result start from the same image.
  Dib blank = makeDib(240, -320, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F});
  HDC screen = GetDC(nullptr);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Dib dib = makeDib(test.width, -kHeight, test.compression, test.masks);
    ASSERT_NE(dib.bitmap, nullptr);
    // Rows are padded to a multiple of 4 bytes: width 3 gives (6 + 3) & ~3 = 8, and width 5 gives
    // (10 + 3) & ~3 = 12.
    const int pitch = (test.width * 2 + 3) & ~3;
    // Every pixel gets a value of its own, so a misplaced pixel shows in the comparison. For
    // example, (x 2, y 1) is 0x2222 + 0x0202 = 0x2424.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < test.width; ++x)
        reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(dib.bits) + y * pitch)[x] =
            static_cast<uint16_t>(0x1111 * (y + 1) + x * 0x0101);
    // The same header as the section. It is passed with the section's own bits as the caller's
    // buffer.
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), test.width, -kHeight, 1, 16, test.compression,
                      0, 0, 0, 0, 0};
    std::copy(test.masks.begin(), test.masks.end(), info.bmiColors);
    ASSERT_TRUE(BitBlt(screen, 0, 0, 240, 320, blank.dc, 0, 0, SRCCOPY));
    ASSERT_TRUE(BitBlt(screen, test.x, test.y, test.width, kHeight, dib.dc, 0, 0, SRCCOPY));
    const platform::ScreenImage blitted = platform::captureScreen();
    ASSERT_TRUE(BitBlt(screen, 0, 0, 240, 320, blank.dc, 0, 0, SRCCOPY));
    // Proves the case really changed the screen; otherwise the final comparison would pass without
    // testing anything.
    ASSERT_NE(platform::captureScreen().pixels, blitted.pixels);
    const uint64_t frames = platform::pushedFrames();
    // Start scan 0 with kHeight lines covers the whole source. The call returns the 3 lines taken,
    // and the screen must match the BitBlt result pixel for pixel, off-edge cases included.
    EXPECT_EQ(SetDIBitsToDevice(screen, test.x, test.y, test.width, kHeight, 0, 0, 0, kHeight,
                                dib.bits, &info, DIB_RGB_COLORS),
              kHeight);
    EXPECT_EQ(platform::pushedFrames(), frames + 1);
    EXPECT_EQ(platform::captureScreen().pixels, blitted.pixels);
    DeleteDC(dib.dc);
    DeleteObject(dib.bitmap);
  }
  ReleaseDC(nullptr, screen);
  DeleteDC(blank.dc);
  DeleteObject(blank.bitmap);
}

TEST_F(GdiTest, DibBitsAreTakenOnlyWholeAndTopDown) {
  uint16_t bits[4] = {1, 2, 3, 4};
  BITMAPINFO topDown{};
  topDown.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, -2, 1, 16, BI_RGB, 0, 0, 0, 0, 0};
  BITMAPINFO bottomUp = topDown;
  bottomUp.bmiHeader.biHeight = 2;
  BITMAPINFO wide = topDown;
  wide.bmiHeader.biBitCount = 32;
  HDC screen = GetDC(nullptr);
  const uint64_t frames = platform::pushedFrames();
  // Each of these returns 0 and pushes no frame: a bottom-up header, a partial band (start scan 1,
  // or 1 line of 2), a 32 bpp source, and null bits.
  EXPECT_EQ(SetDIBitsToDevice(screen, 0, 0, 2, 2, 0, 0, 0, 2, bits, &bottomUp, DIB_RGB_COLORS), 0);
  EXPECT_EQ(SetDIBitsToDevice(screen, 0, 0, 2, 2, 0, 0, 1, 1, bits, &topDown, DIB_RGB_COLORS), 0);
  EXPECT_EQ(SetDIBitsToDevice(screen, 0, 0, 2, 2, 0, 0, 0, 1, bits, &topDown, DIB_RGB_COLORS), 0);
  EXPECT_EQ(SetDIBitsToDevice(screen, 0, 0, 2, 2, 0, 0, 0, 2, bits, &wide, DIB_RGB_COLORS), 0);
  EXPECT_EQ(SetDIBitsToDevice(screen, 0, 0, 2, 2, 0, 0, 0, 2, nullptr, &topDown, DIB_RGB_COLORS), 0);
  EXPECT_EQ(platform::pushedFrames(), frames);
  // Wholly off the screen: taken, nothing shown.
  EXPECT_EQ(SetDIBitsToDevice(screen, 300, 0, 2, 2, 0, 0, 0, 2, bits, &topDown, DIB_RGB_COLORS), 2);
  // Clipped away completely: the call still returns 2 lines but pushes no frame.
  EXPECT_EQ(platform::pushedFrames(), frames);
  ReleaseDC(nullptr, screen);
}

TEST_F(GdiTest, ObjectsAnswerTheirSizeAndSelectedBitmapsSurviveDeletion) {
  Dib dib = makeDib(3, -5, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F});
  BITMAP info{};
  ASSERT_EQ(GetObjectW(dib.bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 3);
  // The DIB was made top-down with -5, yet the reported height is positive.
  EXPECT_EQ(info.bmHeight, 5);
  // A 3-pixel 16 bpp row is 6 bytes, padded to 8.
  EXPECT_EQ(info.bmWidthBytes, 8);
  // Fails while the bitmap is still selected into dib.dc. After DeleteDC it succeeds, and the
  // handle no longer answers GetObjectW.
  EXPECT_FALSE(DeleteObject(dib.bitmap));
  EXPECT_TRUE(DeleteDC(dib.dc));
  EXPECT_TRUE(DeleteObject(dib.bitmap));
  EXPECT_EQ(GetObjectW(dib.bitmap, sizeof info, &info), 0);
  EXPECT_NE(GetStockObject(WHITE_BRUSH), nullptr);
}

TEST_F(GdiTest, DeviceCapsAndPaintFollowTheDevice) {
  HDC screen = GetDC(nullptr);
  // A default DeviceProfile gives a 240x320, 16 bpp, 96 dpi screen.
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 240);
  EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 320);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 16);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
  ReleaseDC(nullptr, screen);

  TestWindow window;
  // After the move, drawing at (0, 0) of the window's paint DC must land at screen (100, 100).
  MoveWindow(window.handle(), 100, 100, 50, 50, FALSE);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window.handle(), &paint);
  // The paint rectangle covers the whole 50-pixel-wide window.
  EXPECT_EQ(paint.rcPaint.right, 50);
  Dib dib = makeDib(1, 1, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F});
  dib.bits[0] = 0x1234;
  BitBlt(dc, 0, 0, 1, 1, dib.dc, 0, 0, SRCCOPY);
  EndPaint(window.handle(), &paint);
  EXPECT_EQ(platform::captureScreen().at(100, 100), 0x1234);
  MSG message;
  // EndPaint validated the window, so no WM_PAINT is left queued.
  EXPECT_FALSE(PeekMessageW(&message, window.handle(), WM_PAINT, WM_PAINT, PM_REMOVE));
  DeleteDC(dib.dc);
  DeleteObject(dib.bitmap);
}

TEST_F(GdiTest, ResourcesComeFromTheTable) {
  // Cleared before and after, so table entries never leak between tests.
  platform::clearResources();
  platform::setResourceString(101, u"Zelvar Ondel");
  platform::setResourceBitmap(101, {2, 1, {0xAAAA, 0x5555}});
  char16_t text[5];
  // A buffer of 5 holds 4 units plus the terminator, so the string is cut to 4 and 4 is returned.
  // An id missing from the table returns 0.
  EXPECT_EQ(LoadStringW(nullptr, 101, text, 5), 4);
  EXPECT_EQ(std::u16string(text), u"Zelv");
  EXPECT_EQ(LoadStringW(nullptr, 102, text, 5), 0);
  HBITMAP splash = LoadBitmapW(nullptr, MAKEINTRESOURCEW(101));
  BITMAP info{};
  ASSERT_EQ(GetObjectW(splash, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(static_cast<uint16_t*>(info.bmBits)[1], 0x5555);
  EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(102)), nullptr);
  DeleteObject(splash);
  platform::clearResources();
}

// Whole rows of a bottom-up RGB555 bitmap into a window that runs off the screen's corner, on a
// panel mounted each way round: each visible pixel lands converted, nothing else changes.
TEST(GdiRowCopyTest, ClippedWindowOnEveryPanelTurn) {
  struct Case {
    int panelTurn;
    int cornerColumn, cornerRow;  // where logical (236, 317) lies in the panel memory
  };
  // Where logical (236, 317) of the 240x320 screen lies in panel memory at each quarter turn. Turn
  // 1 gives (319 - 317, 236) = (2, 236). Turn 2 gives (239 - 236, 319 - 317) = (3, 2). Turn 3
  // gives (317, 239 - 236) = (317, 3).
  const Case cases[] = {{0, 236, 317}, {1, 2, 236}, {2, 3, 2}, {3, 317, 3}};
  // The 6x5 source at (236, 317) overhangs the screen, so only its top-left 4x3 corner is visible.
  constexpr int kWidth = 6, kHeight = 5, kLeft = 236, kTop = 317;
  // Distinct colours with green below 16, so that the 565 green is the 555 green shifted.
  auto rgb555 = [](int x, int y) { return static_cast<uint16_t>((x + 1) << 10 | (y + 2) << 5 | (x + y)); };
  // Green below 16 has its top bit clear, so widening adds a zero low bit and 565 green is exactly
  // (y + 2) << 6.
  auto rgb565 = [](int x, int y) { return static_cast<uint16_t>((x + 1) << 11 | (y + 2) << 6 | (x + y)); };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.panelTurn);
    DeviceProfile profile;
    profile.display.panelOrientation = test.panelTurn;
    DisplayDeviceScope device(profile);
    // Positive height: bottom-up, so logical row y is stored at memory row kHeight - 1 - y, as the
    // fill loop writes it.
    Dib dib = makeDib(kWidth, kHeight, BI_RGB, {});
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) dib.bits[(kHeight - 1 - y) * kWidth + x] = rgb555(x, y);
    TestWindow window;
    MoveWindow(window.handle(), kLeft, kTop, 50, 50, FALSE);
    const platform::ScreenImage before = platform::captureScreen();
    HDC dc = GetDC(window.handle());
    ASSERT_TRUE(BitBlt(dc, 0, 0, kWidth, kHeight, dib.dc, 0, 0, SRCCOPY));
    ReleaseDC(window.handle(), dc);

    const platform::ScreenImage after = platform::captureScreen();
    for (int y = 0; y < after.height; ++y) {
      for (int x = 0; x < after.width; ++x) {
        // The source reaches past both screen edges, so every pixel from (236, 317) onward is
        // drawn. All other pixels must equal the snapshot taken before.
        const bool drawn = x >= kLeft && y >= kTop;
        ASSERT_EQ(after.at(x, y), drawn ? rgb565(x - kLeft, y - kTop) : before.at(x, y))
            << x << ", " << y;
      }
    }
    // panelPixel reads panel memory in its own column and row order, so this check covers the
    // rotation itself and not just the logical image.
    EXPECT_EQ(platform::panelPixel(test.cornerColumn, test.cornerRow), rgb565(0, 0));
    DeleteDC(dib.dc);
    DeleteObject(dib.bitmap);
  }
}

}  // namespace
