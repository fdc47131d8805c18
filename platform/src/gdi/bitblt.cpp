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
    if (bitmap->layout == PixelLayout::Xrgb8888) return false;  // 16-bit copies only
    *canvas = {bitmap->width, bitmap->height, bitmap->layout, false, bitmap->grid()};
    return true;
  }
  auto& screen = platform::display::screen();
  RECT area{0, 0, screen.logicalWidth(), screen.logicalHeight()};
  if (context->kind == DeviceContext::Kind::Window) {
    platform::windows::Window* window = platform::windows::findWindow(context->window);
    if (!window) return false;
    area = window->rect;
  }
  // Only the part of the window that lies on the screen can be drawn.
  int left = area.left, top = area.top;
  int width = std::min<int>(area.right, screen.logicalWidth()) - left;
  int height = std::min<int>(area.bottom, screen.logicalHeight()) - top;
  *canvas = {width, height, PixelLayout::Rgb565, true, screen.logicalGrid().from(left, top)};
  return left >= 0 && top >= 0;
}

// The two 16-bit layouts: a copy either keeps the pixels or converts each one way.
void copyBetween(const PixelGrid& to, PixelLayout toLayout, const PixelGrid& from,
                 PixelLayout fromLayout, int width, int height) {
  using platform::display::copyPixels;
  if (toLayout == fromLayout) {
    copyPixels(to, from, width, height);
  } else if (toLayout == PixelLayout::Rgb565) {
    copyPixels(to, from, width, height,
               [](uint16_t value) { return platform::gdi::toRgb565(value, PixelLayout::Rgb555); });
  } else {
    copyPixels(to, from, width, height,
               [](uint16_t value) { return platform::gdi::fromRgb565(value, PixelLayout::Rgb555); });
  }
}

}  // namespace

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rop) {
  Canvas to, from;
  if (rop != SRCCOPY || !canvasOf(destination, &to) || !canvasOf(source, &from)) return FALSE;
  // Clip the rectangle against both sides, moving both origins together.
  int shiftX = std::max({0, -x, -sourceX}), shiftY = std::max({0, -y, -sourceY});
  x += shiftX, sourceX += shiftX, width -= shiftX;
  y += shiftY, sourceY += shiftY, height -= shiftY;
  width = std::min({width, to.width - x, from.width - sourceX});
  height = std::min({height, to.height - y, from.height - sourceY});
  if (width <= 0 || height <= 0) return TRUE;
  copyBetween(to.grid.from(x, y), to.layout, from.grid.from(sourceX, sourceY), from.layout, width,
              height);
  if (to.onScreen) platform::pushFrame();
  return TRUE;
}
