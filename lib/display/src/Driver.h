#pragma once
// The interface every driver kind implements. A driver holds its mode record and, for most
// kinds, a buffer record over the memory to draw into (not owned).
#include <memory>

#include "Records.h"
#include "platform/window.h"

namespace display {

// Bit 0 of the swap flags: wait for the display before copying.
inline constexpr int kWaitFlag = 1;

class Driver {
 public:
  virtual void resume() {}
  virtual void suspend() {}
  virtual void repaint() {}
  virtual ~Driver() = default;
  // `detected` is the device's mode record (for the rotation driver: the wrapped driver's).
  virtual bool Initialize(HWND window, const DisplayParams& params, const Mode& detected) = 0;
  // The buffer of the frame to draw, or null.
  virtual Buffer* begin() = 0;
  virtual void end(int flags) { (void)flags; }
  virtual void setUpdateRect(const UpdateRect& rect) { (void)rect; }
  // Shows a frame held elsewhere without copying it into the driver's buffer first; false when
  // the driver cannot, and the frame has to be drawn into its buffer.
  virtual bool show(const Buffer& frame) {
    (void)frame;
    return false;
  }
  // Called before the copy when bit 0 of the swap flags is set.
  virtual void wait() {}

  const Mode& mode() const { return m_mode; }

 protected:
  Mode m_mode;
  Buffer m_buffer{};
};

// Null for an unknown id; logs the request.
std::unique_ptr<Driver> CreateDriver(int id);

std::unique_ptr<Driver> makeGdiDriver();
std::unique_ptr<Driver> makeDriverDirect();
std::unique_ptr<Driver> makeGapiDriver();
std::unique_ptr<Driver> makeStrongArmDriver();
std::unique_ptr<Driver> makeXScaleDriver();
std::unique_ptr<Driver> makeImageon100Driver();
std::unique_ptr<Driver> makeSlowFbDriver();
std::unique_ptr<Driver> makeDriverVga();
// The plain frame-buffer driver inside the slow frame-buffer driver.
std::unique_ptr<Driver> makePlainFrameBufferDriver();
// The rotation driver takes the wrapped driver's mode record as `detected`.
std::unique_ptr<Driver> makeRotationDriver(std::unique_ptr<Driver> inner);

}  // namespace display
