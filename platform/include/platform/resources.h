#pragma once
// The program's resources: strings and bitmaps from a table the program (or a test) fills.
// The stand-in carries no icons or cursors; asking for one gives null.
#include <string>
#include <vector>

#include "platform/gdi.h"

inline LPCWSTR MAKEINTRESOURCEW(WORD id) { return reinterpret_cast<LPCWSTR>(uintptr_t{id}); }

// Copies at most size - 1 units and a terminator; returns the units copied, 0 when absent.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size);
// A new 5-6-5 bitmap, or null when the table has none of that id (names are ids only).
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);

namespace platform {

struct ResourceBitmap {
  int width = 0;
  int height = 0;
  std::vector<uint16_t> pixels;  // RGB565, rows top-down
};

void setResourceString(UINT id, std::u16string text);
void setResourceBitmap(UINT id, ResourceBitmap bitmap);
void clearResources();

}  // namespace platform
