/*
 * Implements the device-context calls over DeviceContext objects whose handles are their
 * addresses, checked with find before use. GetDC and ReleaseDC pair up for screen and window DCs,
 * and CreateCompatibleDC and DeleteDC pair up for memory DCs; each release call refuses the other
 * kind. BeginPaint marks the window painted and hands out a window DC covering the client
 * rectangle, which EndPaint releases. GetDeviceCaps answers from the shared screen state for any
 * live DC.
 */
#include "../display/screen_state.h"
#include "../window/window_system.h"
#include "gdi_objects.h"
#include "platform/device.h"
#include "platform/gdi.h"

using platform::gdi::DeviceContext;

HDC GetDC(HWND window) {
  // A non-null window that is not live gets no DC, while a null window gets a screen DC.
  if (window && !platform::windows::findWindow(window)) return nullptr;
  auto kind = window ? DeviceContext::Kind::Window : DeviceContext::Kind::Screen;
  // The cast goes through GdiObject* because find turns the handle back into a GdiObject* before
  // its dynamic_cast.
  return reinterpret_cast<HDC>(static_cast<platform::gdi::GdiObject*>(new DeviceContext(kind, window)));
}

int ReleaseDC(HWND, HDC dc) {
  auto* context = platform::gdi::find<DeviceContext>(dc);
  // Memory DCs must be freed with DeleteDC, so ReleaseDC returns 0 for them as it does for unknown
  // handles.
  if (!context || context->kind == DeviceContext::Kind::Memory) return 0;
  delete context;
  return 1;
}

// The source DC is ignored; the new memory DC starts out holding the shared 1 x 1 default bitmap.
HDC CreateCompatibleDC(HDC) {
  auto* context = new DeviceContext(DeviceContext::Kind::Memory, nullptr);
  return reinterpret_cast<HDC>(static_cast<platform::gdi::GdiObject*>(context));
}

BOOL DeleteDC(HDC dc) {
  auto* context = platform::gdi::find<DeviceContext>(dc);
  if (!context || context->kind != DeviceContext::Kind::Memory) return FALSE;
  delete context;
  return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
  if (!platform::gdi::find<DeviceContext>(dc)) return 0;
  const auto& screen = platform::display::screen();
  switch (index) {
    case HORZRES: return screen.logicalWidth();
    case VERTRES: return screen.logicalHeight();
    case BITSPIXEL: return screen.hardware.bitsPerPixel;
    case PLANES: return 1;
    case LOGPIXELSX:
    case LOGPIXELSY: return screen.hardware.dotsPerInch;
    default: return 0;
  }
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  platform::windows::Window* target = platform::windows::findWindow(window);
  if (!target || !paint) return nullptr;
  // Clearing the flag here means the window is counted as painted even if the caller never draws.
  target->needsPaint = false;
  paint->hdc = GetDC(window);
  paint->fErase = FALSE;
  GetClientRect(window, &paint->rcPaint);
  return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  // This succeeds only while paint->hdc is still a live DC that is not a memory DC.
  return paint && ReleaseDC(window, paint->hdc) ? TRUE : FALSE;
}
