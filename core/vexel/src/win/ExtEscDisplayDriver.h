#pragma once
// "extesc": draws into a back buffer and copies it straight into the frame buffer that the
// display driver's raw frame-buffer escape reveals. Only an upright RGB565 frame buffer of
// two-byte pixels is taken.
#include <memory>

#include "raster/RasterSurface.h"
#include "win/BufferedDisplayDriver.h"

namespace tqm::host {

class ExtEscDisplayDriver : public BufferedDisplayDriver {
 public:
  ~ExtEscDisplayDriver() override { close(); }

  const char16_t* getName() const override { return u"extesc"; }
  // The size and rotation come from the frame buffer; the parameters are not used.
  bool open(HWND window, const DisplayOpenParams& params) override;
  void close() override;
  // Only the rectangle's part of the screen is written by later frames.
  bool setUpdateRect(const DisplayRect& rect) override;

 private:
  void present() override;

  std::unique_ptr<RasterSurface> m_frameSurface;
};

}  // namespace tqm::host
