#pragma once
// GDI objects behind the handles. A handle is the object's address, checked against the live
// set before use.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "../display/pixel_grid.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"

namespace platform::gdi {

class GdiObject {
 public:
  GdiObject();
  virtual ~GdiObject();
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  bool stock = false;
};

// 32-bit DIBs hold 0x00RRGGBB words (bytes blue, green, red, unused).
enum class PixelLayout { Rgb565, Rgb555, Xrgb8888 };

class Bitmap : public GdiObject {
 public:
  Bitmap(int width, int height, PixelLayout layout, bool topDown);
  int width;
  int height;
  int pitch;
  PixelLayout layout;
  bool topDown;
  int selections = 0;
  std::vector<uint8_t> storage;

  uint8_t* bits() { return storage.data(); }
  int bytesPerPixel() const { return layout == PixelLayout::Xrgb8888 ? 4 : 2; }
  uint8_t* address(int x, int y);
  // 16-bit layouts only.
  uint16_t* pixel(int x, int y);
  display::PixelGrid grid();
};

class Brush : public GdiObject {
 public:
  explicit Brush(COLORREF color = 0) : color(color) {}
  COLORREF color;
};

class Font : public GdiObject {
 public:
  explicit Font(const LOGFONTW& logfont) : logfont(logfont) {}
  LOGFONTW logfont;
};

// The font a DC holds until another is selected.
Font* systemFont();

class DeviceContext : public GdiObject {
 public:
  enum class Kind { Screen, Window, Memory };
  DeviceContext(Kind kind, HWND window);
  ~DeviceContext() override;
  Kind kind;
  HWND window;
  Bitmap* bitmap = nullptr;  // memory DCs: the selected bitmap
  HGDIOBJ font;  // a handle, looked up at each use
  COLORREF textColor = 0;
  COLORREF backgroundColor = 0xFFFFFF;
  UINT textAlign = 0;
};

GdiObject* findObject(const void* handle);

template <class T>
T* find(const void* handle) {
  return dynamic_cast<T*>(findObject(handle));
}

// Inline: whole rows are converted in tight loops.
inline uint16_t toRgb565(uint16_t value, PixelLayout from) {
  if (from == PixelLayout::Rgb565) return value;
  uint16_t red = (value >> 10) & 31, green = (value >> 5) & 31, blue = value & 31;
  return static_cast<uint16_t>(red << 11 | ((green << 1) | (green >> 4)) << 5 | blue);
}

inline uint16_t fromRgb565(uint16_t value, PixelLayout to) {
  if (to == PixelLayout::Rgb565) return value;
  uint16_t red = (value >> 11) & 31, green = (value >> 6) & 31, blue = value & 31;
  return static_cast<uint16_t>(red << 10 | green << 5 | blue);
}

// The 1 x 1 bitmap a new memory DC holds.
Bitmap* defaultBitmap();

// The 16-bit layouts of DIBs: 5-5-5 unless bit fields say 5-6-5; 32-bit ones are plain BI_RGB
// words; false for other layouts.
bool layoutOf(const BITMAPINFO& info, PixelLayout* layout);

}  // namespace platform::gdi
