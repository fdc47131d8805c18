/*
 * Opens the extesc driver by asking the window's device context for a raw frame-buffer description
 * through ExtEscape. The description is accepted only in RGB565 with two-byte column steps. That
 * memory is wrapped in a frame surface, and a separately allocated back buffer of the same size is
 * made. Frames are drawn into the back buffer, and present copies it into the frame surface within
 * the clip set by setUpdateRect.
 */
#include "win/ExtEscDisplayDriver.h"

#include <optional>

#include "platform/display.h"
#include "raster/RasterPixelFormat.h"
#include "win/GxInput.h"

namespace tqm::host {

namespace {

constexpr int kPixelBytes = 2;

// The escape's answer describes memory the back buffer can be copied into row by row.
bool isUprightRgb565(const RawFrameBufferInfo& info) {
  // For 240 pixels per row, a row stride of 480 bytes or more passes. Any column step other than
  // two bytes fails, even in RGB565.
  return info.wFormat == FORMAT_565 && info.pFramePointer && info.cxPixels > 0 &&
         info.cyPixels > 0 && info.cxStride == kPixelBytes &&
         info.cyStride >= info.cxPixels * kPixelBytes;
}

std::optional<RawFrameBufferInfo> rawFrameBuffer(HWND window) {
  HDC dc = GetDC(window);
  if (!dc) return std::nullopt;
  RawFrameBufferInfo info{};
  // The device context is released before the result is checked. A result of zero or less means
  // the escape failed or is not supported.
  int result = ExtEscape(dc, GETRAWFRAMEBUFFER, 0, nullptr, sizeof info, &info);
  ReleaseDC(window, dc);
  if (result <= 0) return std::nullopt;
  return info;
}

}  // namespace

bool ExtEscDisplayDriver::open(HWND window, const DisplayOpenParams&) {
  // Reopening first drops any earlier surfaces, so a failed open leaves the driver closed.
  close();
  std::optional<RawFrameBufferInfo> info = rawFrameBuffer(window);
  if (!info || !isUprightRgb565(*info)) return false;
  auto backBuffer = std::make_unique<RasterSurface>(RasterFormat::Rgb565, info->cxPixels,
                                                    info->cyPixels, nullptr);
  // The back buffer allocates its own pixels (it is given null). A null pixel pointer means the
  // allocation failed, and no member has been set yet.
  if (!backBuffer->descriptor().pixels) return false;
  RasterDescriptor frame;
  frame.format = RasterFormat::Rgb565;
  frame.width = info->cxPixels;
  frame.height = info->cyPixels;
  // The pitch is the escape's row stride, which may be wider than width times two.
  frame.pitch = info->cyStride;
  frame.pixels = info->pFramePointer;
  frame.extra = 1;
  m_frameSurface = std::make_unique<RasterSurface>(frame);
  m_backBuffer = std::move(backBuffer);
  m_window = window;
  m_open = true;
  openGxInput();
  return true;
}

void ExtEscDisplayDriver::close() {
  if (!m_open) return;
  closeBuffer();
  m_frameSurface.reset();
}

bool ExtEscDisplayDriver::setUpdateRect(const DisplayRect& rect) {
  if (!m_open) return false;
  // The clip is set on the frame surface, so present writes only this rectangle of screen memory
  // while the back buffer stays full size.
  m_frameSurface->setClip({rect.x, rect.y, rect.width, rect.height});
  return true;
}

// The whole back buffer is offered from the origin with no source rectangle, and the frame
// surface's clip decides what lands. Both surfaces got their width and height from the same escape
// answer.
void ExtEscDisplayDriver::present() { m_frameSurface->blit(0, 0, m_backBuffer.get(), nullptr, 0); }

}  // namespace tqm::host
