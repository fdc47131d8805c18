// Drawing into the frame buffer the GX device escape reveals; where "gxdma.dll" exists that
// buffer is memory the DMA moves to the screen after each frame.
#include <algorithm>
#include <utility>

#include "Detection.h"
#include "Driver.h"
#include "Hardware.h"
#include "Log.h"
#include "SystemBindings.h"
#include "platform/display.h"
#include "platform/time.h"

namespace display {

namespace {

constexpr long kGxInfoVersion = 100;

bool queryGxInfo(GXDeviceInfo* info) {
  *info = {};
  info->Version = kGxInfoVersion;
  if (!queryEscape(GETGXINFO, info, sizeof *info)) return false;
  if (info->ffFormat & kfLandscape) std::swap(info->cxWidth, info->cyHeight);
  return true;
}

class DriverDirect : public Driver {
 public:
  bool Initialize(HWND window, const DisplayParams&, const Mode& detected) override {
    logLine("DriverDirect: Initialize()");
    if (!IsWindow(window) || !detected.frameBuffer) return false;
    m_mode = detected;
    m_dma = gxdmaLibrary();
    if (m_dma && !m_dma->entry<DmaCopyProc>(kDmaDramToVram)) m_dma = nullptr;
    if (m_dma) logLine("DriverDirect: GXDMA detected");
    m_mode.bufferKind = m_dma ? kBufferCopied : kBufferVisible;
    m_buffer = bufferOver(m_mode);
    m_dmaRect = {0, 0, m_mode.width, m_mode.height};
    return true;
  }

  Buffer* begin() override {
    // A DMA that never finishes must not hold the frame forever.
    if (m_dma) waitBounded([this] { return IsDMAReady(*m_dma) != FALSE; }, [] { Sleep(0); });
    return &m_buffer;
  }

  void end(int) override {
    if (m_dma)
      m_dma->entry<DmaCopyProc>(kDmaDramToVram)(m_dmaRect.x, m_dmaRect.y, m_dmaRect.width,
                                                m_dmaRect.height);
  }

  // The DMA moves whole groups of four pixels: widen, but never past the screen's side.
  void setUpdateRect(const UpdateRect& rect) override {
    if (m_mode.bufferKind != kBufferCopied) return;
    int x = rect.left & ~3;
    int width = std::min((rect.right - x + 3) & ~3, m_mode.width - x);
    m_dmaRect = {x, rect.top, width, rect.bottom - rect.top};
  }

 private:
  const LibraryBinding* m_dma = nullptr;
  struct DmaRect {
    int x;
    int y;
    int width;
    int height;
  };
  DmaRect m_dmaRect{};
};

}  // namespace

bool detectDriverDirect(Mode& mode) {
  logLine("DriverDirect: Detect()");
  GXDeviceInfo info;
  if (!queryGxInfo(&info) || !info.pvFrameBuffer) {
    logLine("DriverDirect: not supported");
    return false;
  }
  mode.width = static_cast<int32_t>(info.cxWidth);
  mode.height = static_cast<int32_t>(info.cyHeight);
  mode.pitch = static_cast<int32_t>(info.cbStride);
  mode.orientation = (info.ffFormat & kfLandscape) ? 1 : 0;
  mode.frameBuffer = static_cast<uint8_t*>(info.pvFrameBuffer);
  logLine("DriverDirect: Found W:%d, H:%d, P:%d, O:%d, FB:%p", mode.width, mode.height,
          mode.pitch, mode.orientation, info.pvFrameBuffer);
  return true;
}

std::unique_ptr<Driver> makeDriverDirect() { return std::make_unique<DriverDirect>(); }

}  // namespace display
