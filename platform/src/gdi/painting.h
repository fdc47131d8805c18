#pragma once
// Reading and writing single pixels of a DC's bitmap as colour values, for the painting and
// text calls.
#include "gdi_objects.h"

namespace platform::gdi {

// The bitmap a memory DC draws into; null for any other handle.
Bitmap* drawingBitmap(HDC dc);

COLORREF colorAt(Bitmap& bitmap, int x, int y);
void setColorAt(Bitmap& bitmap, int x, int y, COLORREF color);

// Fills the part of (left, top) - (right, bottom), edges right and bottom excluded, that lies
// on the bitmap.
void fillArea(Bitmap& bitmap, int left, int top, int right, int bottom, COLORREF color);

}  // namespace platform::gdi
