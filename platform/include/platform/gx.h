#pragma once
// "gx.dll": direct access to the display. Its exports carry decorated names.
#include "platform/window.h"

struct GXDisplayProperties {
  DWORD cxWidth;
  DWORD cyHeight;
  long cbxPitch;  // bytes from one pixel to the next on the right (either sign)
  long cbyPitch;  // bytes from one pixel to the one below (either sign)
  long cBPP;
  DWORD ffFormat;
};

struct GXKeyList {
  short vkUp;
  short vkDown;
  short vkLeft;
  short vkRight;
  short vkA;
  short vkB;
  short vkC;
  short vkStart;
};

inline constexpr DWORD GX_FULLSCREEN = 0x01;

using GXOpenDisplayProc = int (*)(HWND window, DWORD flags);
using GXVoidProc = int (*)();  // GXCloseDisplay, GXEndDraw, GX(Open|Close)Input, GXSuspend, GXResume, GXIsDisplayDRAMBuffer
using GXBeginDrawProc = void* (*)();
using GXGetDisplayPropertiesProc = GXDisplayProperties (*)();
using GXGetDefaultKeysProc = GXKeyList (*)(int options);
// Lines of the upright screen that GXEndDraw moves from the memory buffer to the panel.
using GXSetViewportProc = int (*)(DWORD top, DWORD height, DWORD reserved1, DWORD reserved2);

namespace gx {
inline constexpr const char16_t* kOpenDisplay = u"?GXOpenDisplay@@YAHPAUHWND__@@K@Z";
inline constexpr const char16_t* kCloseDisplay = u"?GXCloseDisplay@@YAHXZ";
inline constexpr const char16_t* kBeginDraw = u"?GXBeginDraw@@YAPAXXZ";
inline constexpr const char16_t* kEndDraw = u"?GXEndDraw@@YAHXZ";
inline constexpr const char16_t* kOpenInput = u"?GXOpenInput@@YAHXZ";
inline constexpr const char16_t* kCloseInput = u"?GXCloseInput@@YAHXZ";
inline constexpr const char16_t* kGetDisplayProperties =
    u"?GXGetDisplayProperties@@YA?AUGXDisplayProperties@@XZ";
inline constexpr const char16_t* kGetDefaultKeys = u"?GXGetDefaultKeys@@YA?AUGXKeyList@@H@Z";
inline constexpr const char16_t* kSuspend = u"?GXSuspend@@YAHXZ";
inline constexpr const char16_t* kResume = u"?GXResume@@YAHXZ";
inline constexpr const char16_t* kSetViewport = u"?GXSetViewport@@YAHKKKK@Z";
inline constexpr const char16_t* kIsDisplayDRAMBuffer = u"?GXIsDisplayDRAMBuffer@@YAHXZ";
}  // namespace gx
