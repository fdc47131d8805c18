#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend.h"
#include "platform/gdi.h"
#include "platform/screen.h"
#include "support/TestWindow.h"

// A smoke run: SDL's dummy video driver opens the window and takes frames.
TEST(SdlBackendTest, OpensAWindowAndPresentsFrames) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  ASSERT_TRUE(platform::useSdlBackend());
  TestWindow window;
  HDC dc = GetDC(window.handle());
  HDC memory = CreateCompatibleDC(dc);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, -2, 1, 16, BI_RGB, 0, 0, 0, 0, 0};
  void* bits;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  SelectObject(memory, bitmap);
  EXPECT_TRUE(BitBlt(dc, 0, 0, 2, 2, memory, 0, 0, SRCCOPY));
  EXPECT_EQ(platform::pushedFrames(), 1u);
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  ReleaseDC(window.handle(), dc);
  DeleteDC(memory);
  DeleteObject(bitmap);
  platform::useHeadlessBackend();
}
