#pragma once
// Text output over TrueType faces, and the painting calls that go with it: solid brushes,
// rectangle fills, pixel reads and the text state of a DC. Text and fills draw into the bitmap
// selected into a memory DC; other DCs refuse them.
//
// Faces: "Tahoma", "Courier New", "DejaVu Sans" and "DejaVu Sans Mono"; any other name gets the
// system face ("Tahoma"). A face without its files falls back to DejaVu Sans (Mono), and a bold
// or italic style without a file of its own is made from the plain one.
//
// Heights follow the usual convention: a negative lfHeight is the em height in pixels, a
// positive one the cell height (ascent + descent), 0 a default. Advances are the hinted
// integer advances; the underline lies inside the cell.
#include "platform/gdi.h"
#include "platform/window.h"
#include "platform/wintypes.h"

using COLORREF = DWORD;  // 0x00BBGGRR
using HFONT = struct HFONT__*;

constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
  return static_cast<COLORREF>(red | green << 8 | blue << 16);
}
constexpr BYTE GetRValue(COLORREF color) { return static_cast<BYTE>(color); }
constexpr BYTE GetGValue(COLORREF color) { return static_cast<BYTE>(color >> 8); }
constexpr BYTE GetBValue(COLORREF color) { return static_cast<BYTE>(color >> 16); }

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
inline constexpr UINT GDI_ERROR = 0xFFFFFFFF;

inline constexpr int LF_FACESIZE = 32;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_BOLD = 700;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE OUT_RASTER_PRECIS = 6;
inline constexpr BYTE ANTIALIASED_QUALITY = 4;

inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT ETO_OPAQUE = 0x0002;

struct LOGFONTW {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
};

struct TEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};

HBRUSH CreateSolidBrush(COLORREF color);
// The rectangle's right and bottom edges are excluded.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// CLR_INVALID outside the bitmap.
COLORREF GetPixel(HDC dc, int x, int y);
// Each returns the previous value.
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
// Text is always placed by the top-left corner of its cell; the value is kept for the caller.
UINT SetTextAlign(HDC dc, UINT align);

HFONT CreateFontIndirectW(const LOGFONTW* font);
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);
BOOL GetCharWidth32(HDC dc, UINT first, UINT last, int* widths);
// Paints each character's cell in the background colour (opaque mode) with the glyph in the
// text colour, anti-aliased; `dx`, when given, holds the advance of each character.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const int* dx);

namespace platform {

// While set, every font uses this face (one of the four above) whatever its name, so that
// tests see the same glyphs on every machine; null restores the names.
void pinFontFace(LPCWSTR faceName);

}  // namespace platform
