/*
 * Keeps a set of the addresses of every live GdiObject, so that a handle can be checked before it
 * is dereferenced. Constructors add an object to the set and destructors remove it. Bitmap works
 * out its row pitch and finds pixels in either row order. A memory DeviceContext selects the
 * shared stock bitmap and counts that selection, and its destructor gives the count back.
 */
#include "gdi_objects.h"

#include <unordered_set>

namespace platform::gdi {

namespace {

std::unordered_set<GdiObject*>& liveObjects() {
  static auto* live = new std::unordered_set<GdiObject*>();  // objects may die during exit
  return *live;
}

}  // namespace

GdiObject::GdiObject() { liveObjects().insert(this); }
GdiObject::~GdiObject() { liveObjects().erase(this); }

GdiObject* findObject(const void* handle) {
  auto* object = static_cast<GdiObject*>(const_cast<void*>(handle));
  return liveObjects().count(object) ? object : nullptr;
}

// Each row is padded to a multiple of 4 bytes: a 3-pixel Rgb565 row of 6 bytes gets (6 + 3) / 4 *
// 4 = 8.
Bitmap::Bitmap(int width, int height, PixelLayout layout, bool topDown)
    : width(width),
      height(height),
      pitch((width * (layout == PixelLayout::Xrgb8888 ? 4 : 2) + 3) / 4 * 4),
      layout(layout),
      topDown(topDown),
      storage(static_cast<size_t>(pitch) * height) {}

uint8_t* Bitmap::address(int x, int y) {
  // Bottom-up bitmaps store the last row first: with height 10, y 0 is stored row 9.
  int row = topDown ? y : height - 1 - y;
  return bits() + static_cast<size_t>(row) * pitch + x * bytesPerPixel();
}

uint16_t* Bitmap::pixel(int x, int y) { return reinterpret_cast<uint16_t*>(address(x, y)); }

display::PixelGrid Bitmap::grid() {
  // A bottom-up grid gets a negative stride, so stepping down one row moves backwards through
  // storage.
  return {address(0, 0), bytesPerPixel(), topDown ? pitch : -pitch};
}

DeviceContext::DeviceContext(Kind kind, HWND window)
    : kind(kind), window(window), font(static_cast<GdiObject*>(systemFont())) {
  if (kind == Kind::Memory) {
    bitmap = defaultBitmap();
    ++bitmap->selections;
  }
}

DeviceContext::~DeviceContext() {
  // This undoes the count for whichever bitmap the DC holds when it dies.
  if (bitmap) --bitmap->selections;
}

Bitmap* defaultBitmap() {
  static Bitmap* bitmap = [] {
    // Built once on first use and never deleted; the stock flag marks it as shared by every memory
    // DC.
    auto* made = new Bitmap(1, 1, PixelLayout::Rgb565, true);
    made->stock = true;
    return made;
  }();
  return bitmap;
}

}  // namespace platform::gdi
