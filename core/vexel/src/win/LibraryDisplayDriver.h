#pragma once
// "ravo": the display-driver library, which finds the fastest way to the screen on each device.
// Its back buffer is RGB565 memory of the library's, wrapped anew at every request.
#include <memory>

#include "display/Display.h"
#include "raster/RasterSurface.h"
#include "win/DisplayDriver.h"

namespace tqm::host {

class LibraryDisplayDriver : public DisplayDriver {
 public:
  LibraryDisplayDriver();
  ~LibraryDisplayDriver() override { close(); }

  const char16_t* getName() const override { return u"ravo"; }
  int32_t getWidth() const override;
  int32_t getHeight() const override;
  bool open(HWND window, const DisplayOpenParams& params) override;
  // Ends a begun frame first.
  void close() override;
  bool setUpdateRect(const DisplayRect& rect) override;
  bool beginFrame() override;
  RasterSurface* getBackBuffer() override;
  void endFrame() override;
  // Outside a begun frame: the library shows it, from where it lies when its driver can.
  bool showFrame(const RasterSurface& frame) override;

 private:
  struct DisplayDeleter {
    void operator()(display::Display* display) const;
  };

  std::unique_ptr<display::Display, DisplayDeleter> m_display;
  RasterSurface m_surface;
  bool m_frameBegun = false;
};

}  // namespace tqm::host
