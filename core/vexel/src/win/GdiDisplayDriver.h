#pragma once
// "gdi": draws into a 16-bit 5-5-5 DIB section selected into a memory device context and
// copies the whole of it to the window with BitBlt at the end of every frame.
#include <memory>

#include "platform/gdi.h"
#include "raster/RasterSurface.h"
#include "win/DisplayDriver.h"

namespace tqm::host {

class GdiDisplayDriver : public DisplayDriver {
 public:
  ~GdiDisplayDriver() override { close(); }

  const char16_t* getName() const override { return u"gdi"; }
  // The size given to open, whatever the screen's.
  int32_t getWidth() const override;
  int32_t getHeight() const override;
  // Also makes the window topmost and moves it over the whole screen.
  bool open(HWND window, const DisplayOpenParams& params) override;
  void close() override;
  // Accepted, but every frame copies the whole surface.
  bool setUpdateRect(const DisplayRect&) override { return m_open; }
  bool beginFrame() override;
  RasterSurface* getBackBuffer() override;
  void endFrame() override;

 private:
  void placeWindow(HWND window);

  bool m_open = false;
  std::unique_ptr<RasterSurface> m_surface;
  HBITMAP m_bitmap = nullptr;
  HDC m_memoryDc = nullptr;
  bool m_frameBegun = false;
  HWND m_window = nullptr;
};

}  // namespace tqm::host
