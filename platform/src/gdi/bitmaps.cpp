/*
 * Creates, selects, deletes and describes GDI bitmaps, and makes the stock brushes. layoutOf turns
 * a BITMAPINFO into a PixelLayout and is used both here and by the blitting calls.
 * CreateDIBSection allocates a Bitmap. SelectObject puts a bitmap into a memory DC and keeps a
 * count of selections, so DeleteObject refuses a bitmap that is still selected. Stock objects are
 * never freed.
 */
#include <cstring>
#include <utility>

#include "gdi_objects.h"
#include "platform/gdi.h"

using platform::gdi::Bitmap;
using platform::gdi::DeviceContext;
using platform::gdi::PixelLayout;

namespace {

HGDIOBJ handleOf(platform::gdi::GdiObject* object) { return static_cast<HGDIOBJ>(object); }


}  // namespace

namespace platform::gdi {

bool layoutOf(const BITMAPINFO& info, PixelLayout* layout) {
  // The layout is written before the compression check, so callers must go by the return value
  // alone.
  if (info.bmiHeader.biBitCount == 32) {
    *layout = PixelLayout::Xrgb8888;
    return info.bmiHeader.biCompression == BI_RGB;
  }
  if (info.bmiHeader.biBitCount != 16) return false;
  // 16-bit BI_RGB pixels are taken as Rgb555.
  if (info.bmiHeader.biCompression == BI_RGB) {
    *layout = PixelLayout::Rgb555;
    return true;
  }
  if (info.bmiHeader.biCompression != BI_BITFIELDS) return false;
  // With BI_BITFIELDS, three DWORD channel masks follow the header in bmiColors. Only the 565 and
  // 555 mask sets are accepted.
  const DWORD* masks = info.bmiColors;
  if (masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F) {
    *layout = PixelLayout::Rgb565;
    return true;
  }
  if (masks[0] == 0x7C00 && masks[1] == 0x03E0 && masks[2] == 0x001F) {
    *layout = PixelLayout::Rgb555;
    return true;
  }
  return false;
}

}  // namespace platform::gdi

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD) {
  // Cleared first, so every failure leaves *bits null.
  if (bits) *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS) return nullptr;
  PixelLayout layout;
  if (!platform::gdi::layoutOf(*info, &layout)) return nullptr;
  LONG width = info->bmiHeader.biWidth, height = info->bmiHeader.biHeight;
  // A negative height means rows are stored top-down; the Bitmap keeps that flag with the positive
  // height.
  bool topDown = height < 0;
  if (topDown) height = -height;
  if (width <= 0 || height <= 0) return nullptr;
  auto* bitmap = new Bitmap(width, height, layout, topDown);
  if (bits) *bits = bitmap->bits();
  return static_cast<HBITMAP>(handleOf(bitmap));
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  auto* context = platform::gdi::find<DeviceContext>(dc);
  auto* bitmap = platform::gdi::find<Bitmap>(object);
  // Null or unknown handles, and anything passed in place of a DC, return null.
  if (!context || !platform::gdi::findObject(object)) return nullptr;
  // Fonts are swapped in, and the previous font handle is returned.
  if (platform::gdi::find<platform::gdi::Font>(object)) return std::exchange(context->font, object);
  // Brushes are taken and not used: painting calls name their brush.
  if (!bitmap) return object;
  // A bitmap can only be selected into a memory DC.
  if (context->kind != DeviceContext::Kind::Memory) return nullptr;
  Bitmap* previous = context->bitmap;
  // The counts move together, so the bitmap now in use cannot be deleted, and the one taken out
  // can be deleted again once nothing else holds it.
  --previous->selections;
  ++bitmap->selections;
  context->bitmap = bitmap;
  return handleOf(previous);
}

BOOL DeleteObject(HGDIOBJ object) {
  platform::gdi::GdiObject* found = platform::gdi::findObject(object);
  // DCs cannot be deleted through this call.
  if (!found || dynamic_cast<DeviceContext*>(found)) return FALSE;
  // Stock objects report success but are never freed.
  if (found->stock) return TRUE;
  auto* bitmap = dynamic_cast<Bitmap*>(found);
  if (bitmap && bitmap->selections > 0) return FALSE;
  delete found;
  return TRUE;
}

HGDIOBJ GetStockObject(int index) {
  // Each of the two brushes is made on first request and marked stock; other indexes return null.
  static platform::gdi::Brush* brushes[2] = {};
  int slot = index == WHITE_BRUSH ? 0 : index == BLACK_BRUSH ? 1 : -1;
  if (slot < 0) return nullptr;
  if (!brushes[slot]) {
    brushes[slot] = new platform::gdi::Brush(slot == 0 ? 0xFFFFFF : 0);
    brushes[slot]->stock = true;
  }
  return handleOf(brushes[slot]);
}

int GetObjectW(HGDIOBJ object, int size, LPVOID buffer) {
  auto* bitmap = platform::gdi::find<Bitmap>(object);
  if (!bitmap) return 0;
  // A null buffer asks only for the size needed.
  if (!buffer) return sizeof(BITMAP);
  if (size < static_cast<int>(sizeof(BITMAP))) return 0;
  // Fields in BITMAP order: type 0, width, height, bytes per row, one plane, bits per pixel, pixel
  // memory.
  BITMAP answer{0,
                bitmap->width,
                bitmap->height,
                bitmap->pitch,
                1,
                static_cast<WORD>(bitmap->bytesPerPixel() * 8),
                bitmap->bits()};
  std::memcpy(buffer, &answer, sizeof answer);
  return sizeof(BITMAP);
}
