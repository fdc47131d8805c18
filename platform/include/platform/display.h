#pragma once
// Screen size, display orientation and the display driver's escapes. The logical screen is the
// upright screen turned by the display orientation; the panel behind it never moves.
#include "platform/gdi.h"
#include "platform/wintypes.h"

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;

// Display orientations (DMDO_270 is 4: the values are bits).
inline constexpr DWORD DMDO_0 = 0;
inline constexpr DWORD DMDO_90 = 1;
inline constexpr DWORD DMDO_180 = 2;
inline constexpr DWORD DMDO_270 = 4;

inline constexpr DWORD DM_DISPLAYORIENTATION = 0x00800000;
inline constexpr DWORD DM_DISPLAYQUERYORIENTATION = 0x01000000;

inline constexpr DWORD CDS_RESET = 0x40000000;
inline constexpr DWORD CDS_TEST = 0x00000002;

inline constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
inline constexpr LONG DISP_CHANGE_FAILED = -1;
inline constexpr LONG DISP_CHANGE_BADMODE = -2;
inline constexpr LONG DISP_CHANGE_BADFLAGS = -4;
inline constexpr LONG DISP_CHANGE_BADPARAM = -5;

// 192 bytes, dmSize included; only the fields this system reads are named.
struct DEVMODEW {
  WCHAR dmDeviceName[32];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  BYTE dmUnread[96];
  DWORD dmDisplayOrientation;  // a DMDO_* value
  DWORD dmDisplayQueryOrientation;  // DMDO_* bits the display accepts
  BYTE dmReserved[12];
};
static_assert(sizeof(DEVMODEW) == 192);

int GetSystemMetrics(int index);
// CDS_TEST with DM_DISPLAYORIENTATION reports the orientation, with DM_DISPLAYQUERYORIENTATION
// the ones accepted; CDS_RESET (or no flag) with DM_DISPLAYORIENTATION turns the logical screen
// and posts WM_SETTINGCHANGE to every window.
LONG ChangeDisplaySettingsEx(LPCWSTR deviceName, DEVMODEW* mode, HWND window, DWORD flags,
                             LPVOID parameter);

inline constexpr int QUERYESCSUPPORT = 8;
inline constexpr int GETGXINFO = 0x00020000;
inline constexpr int GETRAWFRAMEBUFFER = 0x00020001;

inline constexpr WORD FORMAT_565 = 1;

// The logical screen in frame-buffer memory: the pointer addresses pixel (0, 0); the strides
// (bytes, either sign) step one pixel right and one down.
struct RawFrameBufferInfo {
  WORD wFormat;
  WORD wBPP;
  void* pFramePointer;
  int cxStride;
  int cyStride;
  int cxPixels;
  int cyPixels;
};

inline constexpr DWORD kfLandscape = 0x8;
inline constexpr DWORD kfDirect565 = 0x80;

// The frame buffer in its own layout; with kfLandscape the sides are reported as the upright
// screen has them (swapped against the memory).
struct GXDeviceInfo {
  long Version;  // 100 on the way in
  void* pvFrameBuffer;
  unsigned long cbStride;
  unsigned long cxWidth;
  unsigned long cyHeight;
  unsigned long cBPP;
  unsigned long ffFormat;
};

// QUERYESCSUPPORT: input is the escape code (DWORD); answers 1 when supported, else 0. The
// others fill the output record and answer 1, or answer -1 when the device lacks the escape.
int ExtEscape(HDC dc, int escape, int inputSize, LPCVOID input, int outputSize, LPVOID output);
