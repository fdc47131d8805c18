#pragma once
// How the engine puts a frame on the screen: open a driver over the window, then per frame
// begin, draw into the driver's 16-bit back buffer and end. Drivers are not counted objects:
// the driver table owns them (DisplayDrivers.h).
#include <cstdint>

#include "platform/window.h"

class RasterSurface;

namespace tqm::host {

struct DisplayOpenParams {
  int32_t width;
  int32_t height;
  int32_t rotation;  // degrees: 0, 90, 180 or 270
};

struct DisplayRect {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

class DisplayDriver {
 public:
  DisplayDriver() = default;
  DisplayDriver(const DisplayDriver&) = delete;
  DisplayDriver& operator=(const DisplayDriver&) = delete;
  virtual ~DisplayDriver() = default;

  virtual const char16_t* getName() const = 0;
  // The screen's size; 0 while the driver is not open.
  virtual int32_t getWidth() const = 0;
  virtual int32_t getHeight() const = 0;
  virtual bool open(HWND window, const DisplayOpenParams& params) = 0;
  virtual void close() = 0;
  // False unless open.
  virtual bool setUpdateRect(const DisplayRect& rect) = 0;
  // False when no frame can be drawn now.
  virtual bool beginFrame() = 0;
  // The surface to draw the frame into; null outside a frame.
  virtual RasterSurface* getBackBuffer() = 0;
  // Shows the drawn frame; nothing without a begun frame.
  virtual void endFrame() = 0;
  // Shows a whole RGB565 frame drawn elsewhere as beginFrame, a copy into the back buffer and
  // endFrame would, copying it once; false when the driver cannot, and leaves it to that path.
  virtual bool showFrame(const RasterSurface& frame) {
    (void)frame;
    return false;
  }
};

}  // namespace tqm::host
