#include <algorithm>
#include <functional>

#include "../backend/backend.h"
#include "../display/screen_state.h"
#include "../window/window_system.h"
#include "gdi_objects.h"
#include "platform/gdi.h"

namespace {

using platform::gdi::Bitmap;
using platform::gdi::DeviceContext;
using platform::gdi::PixelLayout;

// What a DC draws on, in the DC's own coordinates.
struct Canvas {
  int width = 0;
  int height = 0;
  PixelLayout layout = PixelLayout::Rgb565;
  bool onScreen = false;
  std::function<uint16_t*(int x, int y)> pixel;
};

bool canvasOf(HDC dc, Canvas* canvas) {
  auto* context = platform::gdi::find<DeviceContext>(dc);
  if (!context) return false;
  if (context->kind == DeviceContext::Kind::Memory) {
    Bitmap* bitmap = context->bitmap;
    if (bitmap->layout == PixelLayout::Xrgb8888) return false;  // 16-bit copies only
    *canvas = {bitmap->width, bitmap->height, bitmap->layout, false,
               [bitmap](int x, int y) { return bitmap->pixel(x, y); }};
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
  *canvas = {width, height, PixelLayout::Rgb565, true, [&screen, left, top](int x, int y) {
               return screen.logicalPixel(x + left, y + top);
             }};
  return left >= 0 && top >= 0;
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
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      uint16_t value = platform::gdi::toRgb565(*from.pixel(sourceX + column, sourceY + row), from.layout);
      *to.pixel(x + column, y + row) = platform::gdi::fromRgb565(value, to.layout);
    }
  }
  if (to.onScreen && width > 0 && height > 0) platform::pushFrame();
  return TRUE;
}
