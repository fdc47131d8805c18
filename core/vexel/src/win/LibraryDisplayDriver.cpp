/*
 * Adapts the display library's Display object to the DisplayDriver interface. open creates the
 * Display for a window, and beginFrame starts a scene. getBackBuffer wraps the library's current
 * back buffer in the single RasterSurface member, and endFrame swaps it to the screen. showFrame
 * instead pushes a caller's RGB565 surface, but only while no frame is begun. m_frameBegun records
 * whether BeginScene succeeded and gates getBackBuffer, endFrame and showFrame.
 */
#include "win/LibraryDisplayDriver.h"

#include "raster/RasterPixelFormat.h"

namespace tqm::host {

namespace {

RasterDescriptor emptyDescriptor() {
  RasterDescriptor desc;
  desc.extra = 1;
  return desc;
}

// The library counts quarter turns the other way round.
int32_t orientationCode(int32_t rotation) {
  switch (rotation) {
    // For example, 90 gives 3 and 270 gives 1. Any other value, such as 360 or -90, is passed as
    // kOrientationAny.
    case 0: return 0;
    case 90: return 3;
    case 180: return 2;
    case 270: return 1;
    default: return display::kOrientationAny;
  }
}

}  // namespace

void LibraryDisplayDriver::DisplayDeleter::operator()(display::Display* display) const {
  display->Destroy();
  delete display;
}

LibraryDisplayDriver::LibraryDisplayDriver() : m_surface(emptyDescriptor()) {}

int32_t LibraryDisplayDriver::getWidth() const {
  return m_display ? m_display->GetParams().width : 0;
}

int32_t LibraryDisplayDriver::getHeight() const {
  return m_display ? m_display->GetParams().height : 0;
}

bool LibraryDisplayDriver::open(HWND window, const DisplayOpenParams& params) {
  // Reopening first closes the previous Display and ends any begun frame. A failed Create leaves
  // the driver closed, reporting zero width and height.
  close();
  display::DisplayParams wanted{params.width, params.height, orientationCode(params.rotation),
                                display::kSwapDiscard};
  m_display.reset(display::Display::Create(window, &wanted));
  return m_display != nullptr;
}

void LibraryDisplayDriver::close() {
  if (m_frameBegun) endFrame();
  m_display.reset();
  m_surface.attach(emptyDescriptor());
}

bool LibraryDisplayDriver::setUpdateRect(const DisplayRect& rect) {
  if (!m_display) return false;
  // The library takes right and bottom edges rather than a size: a 10 by 20 rect at (5,5) becomes
  // left 5, top 5, right 15, bottom 25.
  display::UpdateRect update{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
  m_display->SetUpdateRect(&update);
  return true;
}

bool LibraryDisplayDriver::beginFrame() {
  if (!m_display) return false;
  // A second beginFrame within a frame does not call BeginScene again. A failed BeginScene leaves
  // the frame unbegun, and the call returns false.
  if (!m_frameBegun) m_frameBegun = m_display->BeginScene();
  return m_frameBegun;
}

RasterSurface* LibraryDisplayDriver::getBackBuffer() {
  if (!m_frameBegun) return nullptr;
  const display::Buffer* buffer = m_display->GetBackBuffer();
  if (!buffer) return nullptr;
  // The descriptor is rebuilt from the library's buffer at every call. The returned pointer is
  // always to m_surface, so a pointer kept from an earlier call sees the latest buffer.
  RasterDescriptor desc = emptyDescriptor();
  desc.format = RasterFormat::Rgb565;
  desc.width = buffer->width;
  desc.height = buffer->height;
  desc.pitch = buffer->pitch;
  desc.pixels = buffer->pixels;
  m_surface.attach(desc);
  return &m_surface;
}

void LibraryDisplayDriver::endFrame() {
  if (!m_display || !m_frameBegun) return;
  m_display->Swap(0);
  m_frameBegun = false;
}

bool LibraryDisplayDriver::showFrame(const RasterSurface& frame) {
  const RasterDescriptor& desc = frame.descriptor();
  // Refused during a begun frame and for any format other than RGB565. The descriptor's pixel
  // pointer is handed to the library as it is.
  if (!m_display || m_frameBegun || desc.format != RasterFormat::Rgb565) return false;
  display::Buffer buffer{desc.width, desc.height, desc.pitch, static_cast<uint8_t*>(desc.pixels),
                         false};
  m_display->SwapFrom(&buffer);
  return true;
}

}  // namespace tqm::host
