/*
 * Opens the gdi driver. It takes the GX input, places the window topmost over the screen, and
 * creates a top-down 16-bit DIB section of the requested size selected into a memory DC. The DIB's
 * bits become the back buffer surface. present copies the whole bitmap to the window, and close
 * runs closeBuffer, then deletes the DC and then the bitmap.
 */
#include "win/GdiDisplayDriver.h"

#include "platform/display.h"
#include "raster/RasterPixelFormat.h"
#include "win/GxInput.h"

namespace tqm::host {

namespace {

constexpr LONG kPixelsPerMeter = 1024;

// A 16-bit DIB row is padded to whole 32-bit words.
int32_t dibPitch(int32_t width) { return (width * 2 + 3) & ~3; }

}  // namespace

void GdiDisplayDriver::placeWindow(HWND window) {
  SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_TOPMOST);
  HWND taskBar = FindWindowW(u"Shell_TrayWnd", nullptr);
  // Two taskbar window classes are tried in turn, and whichever is found is shown.
  if (!taskBar) taskBar = FindWindowW(u"HHTaskBar", nullptr);
  if (taskBar) ShowWindow(taskBar, SW_SHOW);
  MoveWindow(window, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), FALSE);
}

bool GdiDisplayDriver::open(HWND window, const DisplayOpenParams& params) {
  close();
  // Sizes below 1 fail before any resource is taken.
  if (params.width < 1 || params.height < 1) return false;
  openGxInput();
  HDC windowDc = GetDC(window);
  // Each failure path from here gives back the GX input taken above.
  if (!windowDc) {
    closeGxInput();
    return false;
  }
  placeWindow(window);

  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER),
                    params.width,
                    -params.height,  // rows top-down
                    1,
                    16,
                    BI_RGB,
                    static_cast<DWORD>(params.width * params.height * 2),
                    kPixelsPerMeter,
                    kPixelsPerMeter,
                    0,
                    0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // The memory DC is made only if the DIB and its bits both exist, and the window DC is released
  // before the result is checked.
  HDC memoryDc = bitmap && bits ? CreateCompatibleDC(windowDc) : nullptr;
  ReleaseDC(window, windowDc);
  if (!memoryDc) {
    if (bitmap) DeleteObject(bitmap);
    closeGxInput();
    return false;
  }
  DeleteObject(SelectObject(memoryDc, bitmap));

  RasterDescriptor desc;
  // A 16-bit BI_RGB DIB is read by GDI as 5-5-5, so the surface uses that format.
  desc.format = RasterFormat::Rgb555;
  desc.width = params.width;
  desc.height = params.height;
  desc.pitch = dibPitch(params.width);
  desc.pixels = bits;
  desc.extra = 1;
  m_backBuffer = std::make_unique<RasterSurface>(desc);
  m_bitmap = bitmap;
  m_memoryDc = memoryDc;
  m_window = window;
  m_open = true;
  return true;
}

void GdiDisplayDriver::close() {
  if (!m_open) return;
  closeBuffer();
  // The DC is deleted first so the bitmap is no longer selected into it when the bitmap itself is
  // deleted.
  DeleteDC(m_memoryDc);
  m_memoryDc = nullptr;
  DeleteObject(m_bitmap);
  m_bitmap = nullptr;
}

void GdiDisplayDriver::present() {
  HDC windowDc = GetDC(m_window);
  // The whole width by height is copied every time, whatever update rectangle was set.
  BitBlt(windowDc, 0, 0, getWidth(), getHeight(), m_memoryDc, 0, 0, SRCCOPY);
  ReleaseDC(m_window, windowDc);
}

}  // namespace tqm::host
