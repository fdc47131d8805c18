#pragma once
// Device contexts and bitmaps. A DC of the screen or of a window draws onto the logical screen;
// a memory DC draws into the bitmap selected into it. Bitmaps are 16-bit: DIB sections in 5-5-5
// (BI_RGB) or in the bit-field layout given (5-6-5 or 5-5-5), other bitmaps in 5-6-5.
#include "platform/window.h"
#include "platform/wintypes.h"

using HDC = struct HDC__*;
using HGDIOBJ = void*;
using HBITMAP = struct HBITMAP__*;

inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;

inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD BI_RGB = 0;
inline constexpr DWORD BI_BITFIELDS = 3;
inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int BLACK_BRUSH = 4;

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // negative: rows top-down
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};

// With BI_BITFIELDS the three masks (red, green, blue) follow the header.
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  DWORD bmiColors[3];
};

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
};

// GetDC(NULL) is the screen.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
int GetDeviceCaps(HDC dc, int index);

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// A bitmap selected into a DC and the stock objects are not deleted.
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int index);
// Bitmaps answer a BITMAP.
int GetObjectW(HGDIOBJ object, int size, LPVOID buffer);

// SRCCOPY only, converting between the 16-bit layouts; clipped to both sides.
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rop);

// A 16-bit top-down DIB held by the caller, copied like BitBlt; only calls that hand over the
// whole DIB (startScan 0, every line) are taken. The number of lines, or 0 on refusal.
int SetDIBitsToDevice(HDC destination, int x, int y, DWORD width, DWORD height, int sourceX,
                      int sourceY, UINT startScan, UINT lines, const void* bits,
                      const BITMAPINFO* info, UINT usage);

HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
