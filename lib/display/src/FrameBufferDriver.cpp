// Drawing straight into the frame buffer: DriverVGA, found through the raw frame-buffer escape,
// and the plain driver the slow frame-buffer driver wraps.
#include <cstdlib>
#include <utility>

#include "DeviceModel.h"
#include "Detection.h"
#include "Driver.h"
#include "Log.h"
#include "Orientation.h"
#include "platform/display.h"

namespace display {

namespace {

// The i760 reports wrong sides for its raw frame buffer, so these replace them before the area
// check.
constexpr int kSamsungWidth = 240;
constexpr int kSamsungHeight = 320;

// Succeeds only when the escape is supported, answers with nonzero sides and the low two format
// bits give RGB565. The record is zeroed first, so a failed query leaves no stale fields.
bool queryRawFrameBuffer(RawFrameBufferInfo* info) {
  *info = {};
  return queryEscape(GETRAWFRAMEBUFFER, info, sizeof *info) && info->cxPixels != 0 &&
         info->cyPixels != 0 && (info->wFormat & 3) == FORMAT_565;
}

// Draws into the detected frame buffer itself, so begin always returns the same buffer and the
// inherited end does nothing. The two factories differ only in the line they log, and both pass
// false for needsWindow.
class FrameBufferDriver : public Driver {
 public:
  FrameBufferDriver(const char* initializeLine, bool needsWindow)
      : m_initializeLine(initializeLine), m_needsWindow(needsWindow) {}

  bool Initialize(HWND window, const DisplayParams&, const Mode& detected) override {
    logLine("%s", m_initializeLine);
    // Without a detected frame-buffer address there is nothing to draw into.
    if ((m_needsWindow && !IsWindow(window)) || !detected.frameBuffer) return false;
    m_mode = detected;
    m_mode.bufferKind = kBufferVisible;
    m_buffer = bufferOver(m_mode);
    return true;
  }

  Buffer* begin() override { return &m_buffer; }

 private:
  const char* m_initializeLine;
  bool m_needsWindow;
};

}  // namespace

bool detectDriverVga(Mode& mode) {
  logLine("DriverVGA: Detect()");
  RawFrameBufferInfo info;
  if (!queryRawFrameBuffer(&info)) {
    logLine("DriverVGA: GETRAWFRAMEBUFFER failed");
    return false;
  }
  logLine("DriverVGA: Raw info: W:%d, H:%d, X:%d, Y:%d, FB:%p", info.cxPixels, info.cyPixels,
          info.cxStride, info.cyStride, info.pFramePointer);
  if (deviceModel() == kModelSamsungI760) {
    info.cxPixels = kSamsungWidth;
    info.cyPixels = kSamsungHeight;
    logLine("DriverVGA: Fix for Samsung i760: W:%d, H:%d, X:%d, Y:%d, FB:%p", info.cxPixels,
            info.cyPixels, info.cxStride, info.cyStride, info.pFramePointer);
  }
  // Sides whose product differs from the GDI screen area mean the record does not describe this
  // screen, e.g. 240 by 320 on a 480 by 640 screen.
  if (static_cast<long>(info.cxPixels) * info.cyPixels != screenArea()) return false;
  Mode found = mode;
  found.bitsPerPixel = info.wBPP;
  found.orientation = orientationFromStrides(info.cxStride, info.cyStride);
  logLine("DriverVGA: Native orientation is %d", found.orientation);
  // Odd orientations are quarter turns, so width and height swap and the pitch comes from the x
  // stride; abs drops the sign of a stride that runs backwards.
  bool upright = found.orientation % 2 == 0;
  found.width = upright ? info.cxPixels : info.cyPixels;
  found.height = upright ? info.cyPixels : info.cxPixels;
  found.pitch = std::abs(upright ? info.cyStride : info.cxStride);
  logLine("DriverVGA: Found W:%d, H:%d, D:%d", found.width, found.height, found.bitsPerPixel);
  long offset = originOffset(found.orientation, found.bitsPerPixel, info.cxPixels, info.cyPixels,
                             info.cxStride, info.cyStride);
  logLine("DriverVGA: Offset is %ld", offset);
  found.frameBuffer = static_cast<uint8_t*>(info.pFramePointer) + offset;
  found.bufferKind = kBufferVisible;
  logLine("DriverVGA: Final framebuffer address = %p", static_cast<void*>(found.frameBuffer));
  int model = deviceModel();
  // The override comes after the offset is computed, so the address still follows the native
  // orientation while the recorded orientation becomes 3.
  if (model == kModelMotoQ || model == kModelMotoQ9c) {
    found.orientation = 3;
    logLine("DriverVGA: Motorola Q detected, overriding orientation to ORIENTATION_ROTATE90CW");
  }
  mode = found;
  return true;
}

std::unique_ptr<Driver> makeDriverVga() {
  return std::make_unique<FrameBufferDriver>("DriverVGA: Initialize()", false);
}

std::unique_ptr<Driver> makePlainFrameBufferDriver() {
  return std::make_unique<FrameBufferDriver>("MediaQ: Initialize()", false);
}

}  // namespace display
