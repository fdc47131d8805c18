/*
 * Keeps an in-process table of string and bitmap resources. setResourceString and
 * setResourceBitmap fill it, clearResources empties it, and LoadStringW and LoadBitmapW read from
 * it. A loaded bitmap comes out as a new top-down RGB565 Bitmap whose handle goes to the caller.
 * Icons and cursors are never loaded: their loaders return null.
 */
#include "platform/resources.h"

#include <algorithm>
#include <map>

#include "gdi_objects.h"

namespace platform {

namespace {

struct ResourceTable {
  std::map<UINT, std::u16string> strings;
  std::map<UINT, ResourceBitmap> bitmaps;
};

ResourceTable& table() {
  static ResourceTable resources;
  return resources;
}

// Resource names here are always ids; a real string pointer lies above 0xFFFF.
bool idOf(LPCWSTR name, UINT* id) {
  auto value = reinterpret_cast<uintptr_t>(name);
  *id = static_cast<UINT>(value);
  return value <= 0xFFFF;
}

}  // namespace

void setResourceString(UINT id, std::u16string text) { table().strings[id] = std::move(text); }
void setResourceBitmap(UINT id, ResourceBitmap bitmap) {
  // Negative sizes are clamped to zero and the pixel vector is resized to width * height, so
  // LoadBitmapW's indexing stays in range. A 3 x 2 bitmap always holds 6 pixels.
  bitmap.width = std::max(bitmap.width, 0);
  bitmap.height = std::max(bitmap.height, 0);
  bitmap.pixels.resize(static_cast<size_t>(bitmap.width) * bitmap.height);
  table().bitmaps[id] = std::move(bitmap);
}

void clearResources() {
  table().strings.clear();
  table().bitmaps.clear();
}

}  // namespace platform

int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int size) {
  auto& strings = platform::table().strings;
  auto found = strings.find(id);
  if (found == strings.end() || !buffer || size <= 0) return 0;
  // Output is cut to leave room for the terminator: a 10-character string with size 4 copies 3
  // characters and returns 3.
  int length = std::min(static_cast<int>(found->second.size()), size - 1);
  std::copy_n(found->second.begin(), length, buffer);
  buffer[length] = u'\0';
  return length;
}

HBITMAP LoadBitmapW(HINSTANCE, LPCWSTR name) {
  UINT id;
  auto& bitmaps = platform::table().bitmaps;
  // Resource names that are real string pointers, and ids not in the table, both give null.
  if (!platform::idOf(name, &id) || !bitmaps.count(id)) return nullptr;
  const platform::ResourceBitmap& source = bitmaps[id];
  auto* bitmap = new platform::gdi::Bitmap(source.width, source.height,
                                           platform::gdi::PixelLayout::Rgb565, true);
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x)
      *bitmap->pixel(x, y) = source.pixels[static_cast<size_t>(y) * source.width + x];
  return reinterpret_cast<HBITMAP>(static_cast<platform::gdi::GdiObject*>(bitmap));
}

HICON LoadIconW(HINSTANCE, LPCWSTR) { return nullptr; }
HCURSOR LoadCursorW(HINSTANCE, LPCWSTR) { return nullptr; }
