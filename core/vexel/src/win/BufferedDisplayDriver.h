#pragma once
// A driver that draws each frame into a 16-bit surface of its own and shows that surface when
// the frame ends. While open it has the game display library hand every key to the program.
#include <memory>

#include "raster/RasterSurface.h"
#include "win/DisplayDriver.h"

namespace tqm::host {

class BufferedDisplayDriver : public DisplayDriver {
 public:
  // The back buffer's size while open.
  int32_t getWidth() const override { return m_open ? m_backBuffer->descriptor().width : 0; }
  int32_t getHeight() const override { return m_open ? m_backBuffer->descriptor().height : 0; }
  bool beginFrame() override;
  RasterSurface* getBackBuffer() override { return m_frameBegun ? m_backBuffer.get() : nullptr; }
  void endFrame() override;

 protected:
  // Puts the back buffer on the screen.
  virtual void present() = 0;
  // The common end of close: the back buffer and the keys go.
  void closeBuffer();

  bool m_open = false;
  bool m_frameBegun = false;
  HWND m_window = nullptr;
  std::unique_ptr<RasterSurface> m_backBuffer;
};

}  // namespace tqm::host
