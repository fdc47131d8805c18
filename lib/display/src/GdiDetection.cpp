/*
 * Asks GDI about the screen through a screen DC that each function gets and releases: its area in
 * pixels, whether an escape is supported and what it answers, and the sides and depth for the GDI
 * driver. Each returns 0 or false when no DC is available.
 */
#include <utility>

#include "Detection.h"
#include "Log.h"
#include "Orientation.h"
#include "platform/display.h"

namespace display {

long screenArea() {
  HDC screen = GetDC(nullptr);
  if (!screen) return 0;
  long area = static_cast<long>(GetDeviceCaps(screen, HORZRES)) * GetDeviceCaps(screen, VERTRES);
  ReleaseDC(nullptr, screen);
  return area;
}

bool queryEscape(int escape, void* record, int size) {
  HDC screen = GetDC(nullptr);
  if (!screen) return false;
  DWORD asked = static_cast<DWORD>(escape);
  // The escape runs only after the support query reports support; a result of 0 or less from
  // either call is a failure.
  bool answered = ExtEscape(screen, QUERYESCSUPPORT, sizeof asked, &asked, 0, nullptr) > 0 &&
                  ExtEscape(screen, escape, 0, nullptr, size, record) > 0;
  ReleaseDC(nullptr, screen);
  return answered;
}

bool detectGdi(Mode& mode) {
  logLine("GDIDriver: Detect()");
  HDC screen = GetDC(nullptr);
  if (!screen) {
    logLine("GDIDriver: unable to get screen's DC");
    return false;
  }
  int width = GetDeviceCaps(screen, HORZRES), height = GetDeviceCaps(screen, VERTRES);
  int depth = GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
  if (queryScreenOrientation() % 2) std::swap(width, height);
  logLine("GDIDriver: Found W:%d, H:%d, D:%d", width, height, depth);
  mode.width = width;
  mode.height = height;
  mode.bitsPerPixel = depth;
  return true;
}

}  // namespace display
