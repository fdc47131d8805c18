#pragma once
// "gdi": draws into a 16-bit 5-5-5 DIB section selected into a memory device context and
// copies the whole of it to the window with BitBlt at the end of every frame.
#include "platform/gdi.h"
#include "win/BufferedDisplayDriver.h"

namespace tqm::host {

// Its size is the one given to open, whatever the screen's.
class GdiDisplayDriver : public BufferedDisplayDriver {
 public:
  ~GdiDisplayDriver() override { close(); }

  const char16_t* getName() const override { return u"gdi"; }
  // Also makes the window topmost and moves it over the whole screen.
  bool open(HWND window, const DisplayOpenParams& params) override;
  void close() override;
  // Accepted, but every frame copies the whole surface.
  bool setUpdateRect(const DisplayRect&) override { return m_open; }

 private:
  void placeWindow(HWND window);
  void present() override;

  HBITMAP m_bitmap = nullptr;
  HDC m_memoryDc = nullptr;
};

}  // namespace tqm::host
