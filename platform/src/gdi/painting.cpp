/*
 * Converts between COLORREF values and the pixels of a memory DC's bitmap, then builds FillRect
 * and GetPixel on top of that. The 16-bit layouts pass through RGB565 as a common form. The 32-bit
 * layout stores each pixel as blue, green, red and an unused byte. The text-state setters swap a
 * field of the DC and return its old value, or an error value when the handle is not a live DC.
 */
#include "painting.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform::gdi {

namespace {

// 5- and 6-bit channels widened to 8 bits by repeating their top bits.
BYTE widen5(unsigned value) { return static_cast<BYTE>(value << 3 | value >> 2); }
// Repeating the top bits maps the full range onto 0-255: 63 becomes 252 | 3 = 255, and 0 stays 0.
BYTE widen6(unsigned value) { return static_cast<BYTE>(value << 2 | value >> 4); }

}  // namespace

Bitmap* drawingBitmap(HDC dc) {
  auto* context = find<DeviceContext>(dc);
  // Screen and window DCs have no bitmap, so the drawing calls fail on them.
  return context && context->kind == DeviceContext::Kind::Memory ? context->bitmap : nullptr;
}

COLORREF colorAt(Bitmap& bitmap, int x, int y) {
  const uint8_t* at = bitmap.address(x, y);
  if (bitmap.layout == PixelLayout::Xrgb8888) return RGB(at[2], at[1], at[0]);
  uint16_t value = toRgb565(*bitmap.pixel(x, y), bitmap.layout);
  // For example, 0xF800 gives red 31, which widens to 255, with green and blue 0, so the result is
  // pure red.
  return RGB(widen5(value >> 11), widen6(value >> 5 & 63), widen5(value & 31));
}

void setColorAt(Bitmap& bitmap, int x, int y, COLORREF color) {
  BYTE red = GetRValue(color), green = GetGValue(color), blue = GetBValue(color);
  uint8_t* at = bitmap.address(x, y);
  if (bitmap.layout == PixelLayout::Xrgb8888) {
    const uint8_t bytes[4] = {blue, green, red, 0};
    std::memcpy(at, bytes, sizeof bytes);
    return;
  }
  // The low bits are dropped: red 255 becomes 31 in 5 bits, and green 255 becomes 63 in 6 bits.
  auto rgb565 = static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | blue >> 3);
  *bitmap.pixel(x, y) = fromRgb565(rgb565, bitmap.layout);
}

void fillArea(Bitmap& bitmap, int left, int top, int right, int bottom, COLORREF color) {
  // The rectangle is clipped to the bitmap. An inverted or empty rectangle runs no iterations.
  left = std::max(left, 0), top = std::max(top, 0);
  right = std::min(right, bitmap.width), bottom = std::min(bottom, bitmap.height);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) setColorAt(bitmap, x, y, color);
}

}  // namespace platform::gdi

using platform::gdi::DeviceContext;

HBRUSH CreateSolidBrush(COLORREF color) {
  // The top byte is masked off, so the brush keeps only red, green and blue.
  auto* brush = new platform::gdi::Brush(color & 0xFFFFFF);
  return reinterpret_cast<HBRUSH>(static_cast<platform::gdi::GdiObject*>(brush));
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  platform::gdi::Bitmap* bitmap = platform::gdi::drawingBitmap(dc);
  auto* paint = platform::gdi::find<platform::gdi::Brush>(brush);
  // Fails on a DC that is not a memory DC, on an unknown brush handle or on a null rectangle.
  if (!bitmap || !paint || !rect) return 0;
  platform::gdi::fillArea(*bitmap, rect->left, rect->top, rect->right, rect->bottom, paint->color);
  return 1;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  platform::gdi::Bitmap* bitmap = platform::gdi::drawingBitmap(dc);
  // Coordinates outside the bitmap and DCs with no bitmap both give CLR_INVALID.
  if (!bitmap || x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height) return CLR_INVALID;
  return platform::gdi::colorAt(*bitmap, x, y);
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  auto* context = platform::gdi::find<DeviceContext>(dc);
  return context ? std::exchange(context->textColor, color) : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  auto* context = platform::gdi::find<DeviceContext>(dc);
  return context ? std::exchange(context->backgroundColor, color) : CLR_INVALID;
}

UINT SetTextAlign(HDC dc, UINT align) {
  auto* context = platform::gdi::find<DeviceContext>(dc);
  return context ? std::exchange(context->textAlign, align) : GDI_ERROR;
}
