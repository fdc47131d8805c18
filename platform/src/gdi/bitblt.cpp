/*
 * Implements BitBlt and SetDIBitsToDevice for 16-bit pixels. canvasOf describes a DC as a Canvas:
 * a memory DC by its selected bitmap, a window DC by the window's rectangle on the logical screen,
 * and any other DC by the whole screen. copyClipped trims the copy against both canvases with both
 * origins moving together. copyBetween then copies the pixels, converting when one side is Rgb565
 * and the other is not. A copy that reaches the screen is followed by pushFrame.
 */
#include <algorithm>

#include "../backend/backend.h"
#include "../display/screen_state.h"
#include "../window/window_system.h"
#include "gdi_objects.h"
#include "platform/gdi.h"

namespace {

using platform::display::PixelGrid;
using platform::gdi::Bitmap;
using platform::gdi::DeviceContext;
using platform::gdi::PixelLayout;

// What a DC draws on, in the DC's own coordinates.
struct Canvas {
  int width = 0;
  int height = 0;
  PixelLayout layout = PixelLayout::Rgb565;
  bool onScreen = false;
  PixelGrid grid;
};

bool canvasOf(HDC dc, Canvas* canvas) {
  auto* context = platform::gdi::find<DeviceContext>(dc);
  if (!context) return false;
  if (context->kind == DeviceContext::Kind::Memory) {
    Bitmap* bitmap = context->bitmap;
    // 32-bit bitmaps are refused, since copyBetween handles only 16-bit pixels.
    if (bitmap->layout == PixelLayout::Xrgb8888) return false;  // 16-bit copies only
    *canvas = {bitmap->width, bitmap->height, bitmap->layout, false, bitmap->grid()};
    return true;
  }
  auto& screen = platform::display::screen();
  // DCs that are neither memory nor window DCs cover the whole logical screen.
  RECT area{0, 0, screen.logicalWidth(), screen.logicalHeight()};
  if (context->kind == DeviceContext::Kind::Window) {
    platform::windows::Window* window = platform::windows::findWindow(context->window);
    if (!window) return false;
    area = window->rect;
  }
  // Only the part of the window that lies on the screen can be drawn.
  int left = area.left, top = area.top;
  // The right and bottom edges are clipped to the screen. A window wholly off screen gives a width
  // or height of zero or less, and copyClipped then copies nothing.
  int width = std::min<int>(area.right, screen.logicalWidth()) - left;
  int height = std::min<int>(area.bottom, screen.logicalHeight()) - top;
  *canvas = {width, height, PixelLayout::Rgb565, true, screen.logicalGrid().from(left, top)};
  // A window starting left of or above the screen is refused, because the grid cannot start off
  // screen.
  return left >= 0 && top >= 0;
}

// The two 16-bit layouts: a copy either keeps the pixels or converts each one way.
void copyBetween(const PixelGrid& to, PixelLayout toLayout, const PixelGrid& from,
                 PixelLayout fromLayout, int width, int height) {
  using platform::display::copyPixels;
  if (toLayout == fromLayout) {
    copyPixels(to, from, width, height);
  } else if (toLayout == PixelLayout::Rgb565) {
    // 555 into 565: toRgb565 is given the source's Rgb555 layout; the else branch converts 565
    // back to 555.
    copyPixels(to, from, width, height,
               [](uint16_t value) { return platform::gdi::toRgb565(value, PixelLayout::Rgb555); });
  } else {
    copyPixels(to, from, width, height,
               [](uint16_t value) { return platform::gdi::fromRgb565(value, PixelLayout::Rgb555); });
  }
}

// Copies width x height pixels from `from` at (sourceX, sourceY) to `to` at (x, y), clipped
// against both sides with both origins moving together; false when nothing lies inside.
bool copyClipped(const Canvas& to, int x, int y, const Canvas& from, int sourceX, int sourceY,
                 int width, int height) {
  // Negative origins move both sides and shrink the size. Example: x = -3 and sourceX = 1 give a
  // shift of 3, so x = 0, sourceX = 4 and the width loses 3.
  int shiftX = std::max({0, -x, -sourceX}), shiftY = std::max({0, -y, -sourceY});
  x += shiftX, sourceX += shiftX, width -= shiftX;
  y += shiftY, sourceY += shiftY, height -= shiftY;
  // Then the size is trimmed to whatever remains of each canvas past its origin.
  width = std::min({width, to.width - x, from.width - sourceX});
  height = std::min({height, to.height - y, from.height - sourceY});
  if (width <= 0 || height <= 0) return false;
  copyBetween(to.grid.from(x, y), to.layout, from.grid.from(sourceX, sourceY), from.layout, width,
              height);
  return true;
}

}  // namespace

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rop) {
  Canvas to, from;
  // Only SRCCOPY is carried out; any other raster operation fails.
  if (rop != SRCCOPY || !canvasOf(destination, &to) || !canvasOf(source, &from)) return FALSE;
  // A copy clipped to nothing still returns TRUE, but pushes no frame.
  if (copyClipped(to, x, y, from, sourceX, sourceY, width, height) && to.onScreen)
    platform::pushFrame();
  return TRUE;
}

int SetDIBitsToDevice(HDC destination, int x, int y, DWORD width, DWORD height, int sourceX,
                      int sourceY, UINT startScan, UINT lines, const void* bits,
                      const BITMAPINFO* info, UINT usage) {
  Canvas to, from;
  PixelLayout layout;
  if (!bits || !info || usage != DIB_RGB_COLORS || !canvasOf(destination, &to) ||
      !platform::gdi::layoutOf(*info, &layout) || layout == PixelLayout::Xrgb8888)
    return 0;
  // The height is negated, so only top-down DIBs (negative biHeight) pass the check that follows.
  const LONG dibWidth = info->bmiHeader.biWidth, dibHeight = -info->bmiHeader.biHeight;
  if (dibWidth <= 0 || dibHeight <= 0 || startScan != 0 || lines < static_cast<UINT>(dibHeight))
    return 0;
  // DIB rows are padded to 4 bytes: a width of 3 pixels is 6 bytes and pads to 8.
  const ptrdiff_t pitch = (dibWidth * 2 + 3) & ~3;
  from = {dibWidth, dibHeight, layout, false,
          {static_cast<uint8_t*>(const_cast<void*>(bits)), 2, pitch}};
  if (copyClipped(to, x, y, from, sourceX, sourceY, static_cast<int>(width),
                  static_cast<int>(height)) &&
      to.onScreen)
    platform::pushFrame();
  // On success the call returns the number of scan lines in the DIB.
  return dibHeight;
}
