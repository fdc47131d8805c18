#pragma once
// The logical screen's pixels in the panel memory, written as a driver that draws straight into
// it would (through the raw frame buffer escape, which the device profile must offer).
#include <cstdint>

#include "platform/display.h"
#include "platform/gdi.h"

class PanelMemory {
 public:
  PanelMemory() {
    HDC screen = GetDC(nullptr);
    ExtEscape(screen, GETRAWFRAMEBUFFER, 0, nullptr, sizeof m_info, &m_info);
    ReleaseDC(nullptr, screen);
  }
  void set(int x, int y, uint16_t colour) {
    auto* frame = static_cast<uint8_t*>(m_info.pFramePointer);
    *reinterpret_cast<uint16_t*>(frame + x * m_info.cxStride + y * m_info.cyStride) = colour;
  }
  void fill(uint16_t colour) {
    for (int y = 0; y < m_info.cyPixels; ++y)
      for (int x = 0; x < m_info.cxPixels; ++x) set(x, y, colour);
  }

 private:
  RawFrameBufferInfo m_info{};
};
