#pragma once
// "extesc": draws into a back buffer and copies it straight into the frame buffer that the
// display driver's raw frame-buffer escape reveals. Only an upright RGB565 frame buffer of
// two-byte pixels is taken.
#include <memory>

#include "platform/display.h"
#include "raster/RasterSurface.h"
#include "win/DisplayDriver.h"

namespace tqm::host {

class ExtEscDisplayDriver : public DisplayDriver {
 public:
  ~ExtEscDisplayDriver() override { close(); }

  const char16_t* getName() const override { return u"extesc"; }
  int32_t getWidth() const override { return m_open ? m_info.cxPixels : 0; }
  int32_t getHeight() const override { return m_open ? m_info.cyPixels : 0; }
  // The size and rotation come from the frame buffer; the parameters are not used.
  bool open(HWND window, const DisplayOpenParams& params) override;
  void close() override;
  // Only the rectangle's part of the screen is written by later frames.
  bool setUpdateRect(const DisplayRect& rect) override;
  bool beginFrame() override;
  RasterSurface* getBackBuffer() override;
  void endFrame() override;

 private:
  bool m_open = false;
  std::unique_ptr<RasterSurface> m_backBuffer;
  std::unique_ptr<RasterSurface> m_frameSurface;
  bool m_frameBegun = false;
  HWND m_window = nullptr;
  RawFrameBufferInfo m_info{};
};

}  // namespace tqm::host
