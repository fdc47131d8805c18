// Frames drawn into a DIB section and copied to the window by BitBlt.
#include <utility>

#include "Driver.h"
#include "Log.h"
#include "Orientation.h"
#include "platform/gdi.h"

namespace display {

namespace {

// A top-down RGB565 DIB selected into a memory DC.
class DibBuffer {
 public:
  // A negative height makes the DIB top-down, and the three masks give 5-6-5 bits for red, green
  // and blue. The pitch rounds 2 bytes per pixel up to a multiple of 4, e.g. width 239 gives 478,
  // which rounds to 480.
  static std::unique_ptr<DibBuffer> make(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 16, BI_BITFIELDS,
                      static_cast<DWORD>(width * height * 2), 0, 0, 0, 0};
    info.bmiColors[0] = 0xF800;
    info.bmiColors[1] = 0x07E0;
    info.bmiColors[2] = 0x001F;
    auto dib = std::unique_ptr<DibBuffer>(new DibBuffer());
    dib->info = info;
    void* bits = nullptr;
    dib->m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC screen = GetDC(nullptr);
    dib->m_dc = screen ? CreateCompatibleDC(screen) : nullptr;
    if (screen) ReleaseDC(nullptr, screen);
    // Returning null destroys the partly made object, whose destructor frees whatever was created.
    if (!dib->m_bitmap || !bits || !dib->m_dc) return nullptr;
    dib->m_previous = SelectObject(dib->m_dc, dib->m_bitmap);
    dib->buffer = {width, height, (2 * width + 3) & ~3, static_cast<uint8_t*>(bits), false};
    return dib;
  }

  // The old bitmap goes back into the DC before the DC is deleted, so the DIB is no longer
  // selected when it is deleted.
  ~DibBuffer() {
    if (m_dc) {
      if (m_previous) SelectObject(m_dc, m_previous);
      DeleteDC(m_dc);
    }
    if (m_bitmap) DeleteObject(m_bitmap);
  }

  HDC dc() const { return m_dc; }
  Buffer buffer{};
  BITMAPINFO info{};

 private:
  DibBuffer() = default;
  HBITMAP m_bitmap = nullptr;
  HDC m_dc = nullptr;
  HGDIOBJ m_previous = nullptr;
};

class GdiDriver : public Driver {
 public:
  ~GdiDriver() override {
    if (m_windowDc) ReleaseDC(m_window, m_windowDc);
  }

  bool Initialize(HWND window, const DisplayParams& params, const Mode& detected) override {
    logLine("GDIDriver: Initialize()");
    // A second Initialize is refused while a DIB exists.
    if (m_dib) return false;
    // A request for any orientation is sent as 0. The orientation the screen actually takes is
    // then read back and used.
    setScreenOrientation(params.orientation == kOrientationAny ? 0 : params.orientation);
    int current = queryScreenOrientation();
    // The DIB is copied 1:1 onto the window, so it takes the sides the screen has now.
    int width = detected.width, height = detected.height;
    if (current % 2) std::swap(width, height);
    m_dib = DibBuffer::make(width, height);
    if (!m_dib) return false;
    m_window = window;
    m_windowDc = GetDC(window);
    m_mode = {width, height, 16, m_dib->buffer.pitch, current, kBufferCopied, nullptr};
    return true;
  }

  Buffer* begin() override { return m_dib ? &m_dib->buffer : nullptr; }

  // Copies only the update rectangle, at the same place in the DIB and the window. Until a
  // rectangle is set it is empty, so nothing is copied.
  void end(int) override {
    if (!m_dib || !IsWindow(m_window)) return;
    BitBlt(m_windowDc, m_rect.left, m_rect.top, m_rect.right - m_rect.left,
           m_rect.bottom - m_rect.top, m_dib->dc(), m_rect.left, m_rect.top, SRCCOPY);
  }

  void setUpdateRect(const UpdateRect& rect) override { m_rect = rect; }

  // A frame laid out as the DIB goes to the window from where it lies.
  bool show(const Buffer& frame) override {
    // A frame whose sides or pitch differ is refused, so the caller draws it into the DIB instead.
    // If the window is gone, the frame counts as shown.
    const Buffer& dib = m_dib->buffer;
    if (frame.width != dib.width || frame.height != dib.height || frame.pitch != dib.pitch)
      return false;
    if (!IsWindow(m_window)) return true;
    // Scan lines come straight from the frame, read with the DIB's header, so the frame must have
    // the DIB's top-down RGB565 layout.
    SetDIBitsToDevice(m_windowDc, m_rect.left, m_rect.top,
                      static_cast<DWORD>(m_rect.right - m_rect.left),
                      static_cast<DWORD>(m_rect.bottom - m_rect.top), m_rect.left, m_rect.top, 0,
                      static_cast<UINT>(dib.height), frame.pixels, &m_dib->info, DIB_RGB_COLORS);
    return true;
  }

 private:
  std::unique_ptr<DibBuffer> m_dib;
  HWND m_window = nullptr;
  HDC m_windowDc = nullptr;
  UpdateRect m_rect{};
};

}  // namespace

std::unique_ptr<Driver> makeGdiDriver() { return std::make_unique<GdiDriver>(); }

}  // namespace display
