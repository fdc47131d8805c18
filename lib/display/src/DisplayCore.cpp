/*
 * Owns the driver and, when needed, a back buffer. Initialize creates the driver, wraps it in a
 * rotation driver when a specific orientation differs from the driver's, and decides whether
 * drawing goes straight into the driver's frame or into a back buffer copied over at swap.
 * beginScene opens a frame, swap copies the update rectangle into it and ends it, and activation
 * gates both.
 */
#include "DisplayCore.h"

#include <algorithm>

#include "CopyRoutines.h"

namespace display {

DisplayCore::DisplayCore(HWND window) : m_window(window) {}

DisplayCore::~DisplayCore() { DestroyBuffer(m_backBuffer); }

void DisplayCore::activate() {
  m_active = true;
  m_frame = nullptr;
  if (m_driver) m_driver->resume();
}

void DisplayCore::deactivate() {
  if (m_driver) m_driver->suspend();
  m_active = false;
  m_frame = nullptr;
}

void DisplayCore::repaint() {
  if (m_driver) m_driver->repaint();
}

bool DisplayCore::Initialize(DisplayParams& params) {
  // A second Initialize is refused.
  if (m_driver) return false;
  std::unique_ptr<Driver> driver = CreateDriver(params);
  if (!driver) return false;
  // Orientations below kOrientationAny are specific turns; a mismatch puts rotation over the
  // driver's own mode.
  if (params.orientation < kOrientationAny && params.orientation != driver->mode().orientation) {
    Mode inner = driver->mode();
    auto rotation = makeRotationDriver(std::move(driver));
    if (!rotation->Initialize(m_window, params, inner)) return false;
    driver = std::move(rotation);
  }
  m_driver = std::move(driver);
  const Mode& mode = m_driver->mode();
  m_params.width = mode.width;
  m_params.height = mode.height;
  m_params.orientation = mode.orientation;
  int kind = mode.bufferKind;
  // The driver's buffer kind becomes the swap effect, unless it is visible, or keep was asked of a
  // kind that is not copied; then a back buffer is allocated and the effect becomes keep.
  if (kind != kBufferVisible && (params.swapEffect != kSwapKeep || kind == kBufferCopied)) {
    m_params.swapEffect = kind;
  } else {
    m_backBuffer = CreateBuffer(mode.width, mode.height);
    if (!m_backBuffer) return false;
    m_params.swapEffect = kSwapKeep;
  }
  m_frame = nullptr;
  applyUpdateRect(nullptr);
  return true;
}

int DisplayCore::applyUpdateRect(const UpdateRect* rect) {
  int width = m_params.width, height = m_params.height;
  UpdateRect clamped{0, 0, width, height};
  if (rect) {
    clamped = {std::max(rect->left, 0), std::max(rect->top, 0), std::min(rect->right, width),
               std::min(rect->bottom, height)};
    if (clamped.right <= clamped.left || clamped.bottom <= clamped.top) clamped = {0, 0, 0, 0};
  }
  m_driver->setUpdateRect(clamped);
  // Whole pixel pairs, clamped again so that an odd side never reaches past the buffers.
  m_rect = {clamped.left & ~1, clamped.top & ~1, std::min((clamped.right + 1) & ~1, width),
            std::min((clamped.bottom + 1) & ~1, height)};
  // One block copy serves only when every row of both buffers is exactly the copied bytes.
  int rowBytes = 2 * (m_rect.right - m_rect.left);
  // On a 240-wide screen rowBytes is 480, so full width needs a pitch of 480 in the driver's mode
  // and in any back buffer.
  m_fullWidth = m_driver->mode().pitch == rowBytes &&
                (!m_backBuffer || m_backBuffer->pitch == rowBytes);
  return m_fullWidth ? 1 : 0;
}

bool DisplayCore::beginScene() {
  if (!m_active) return false;
  // A frame already begun is reused.
  if (m_frame) return true;
  m_frame = m_driver->begin();
  return m_frame != nullptr;
}

Buffer* DisplayCore::backBuffer() const {
  if (!m_frame) return nullptr;
  // Without a back buffer, the caller draws straight into the driver's frame.
  return m_backBuffer ? m_backBuffer : m_frame;
}

int DisplayCore::swap(int flags) {
  if (!m_frame || !m_active) return 0;
  if (m_backBuffer) {
    if (flags & kWaitFlag) m_driver->wait();
    int rows = m_rect.bottom - m_rect.top;
    const uint8_t* from = m_backBuffer->pixels + static_cast<ptrdiff_t>(m_rect.top) * m_backBuffer->pitch;
    uint8_t* to = m_frame->pixels + static_cast<ptrdiff_t>(m_rect.top) * m_frame->pitch;
    // One contiguous copy is used only when the rectangle spans whole rows and both pitches match.
    if (m_fullWidth && m_frame->pitch == m_backBuffer->pitch) {
      blockCopy(to, from, static_cast<size_t>(rows) * m_backBuffer->pitch);
    } else {
      size_t rowBytes = static_cast<size_t>(m_rect.right - m_rect.left) * 2;
      for (int row = 0; row < rows; ++row)
        blockCopy(to + static_cast<ptrdiff_t>(row) * m_frame->pitch + m_rect.left * 2,
                  from + static_cast<ptrdiff_t>(row) * m_backBuffer->pitch + m_rect.left * 2,
                  rowBytes);
    }
  }
  m_driver->end(flags);
  m_frame = nullptr;
  return 1;
}

int DisplayCore::show(const Buffer& frame) {
  if (!m_active) return 0;
  // The driver may show the frame in place, but only outside a frame and with no back buffer;
  // otherwise the frame is copied in.
  if (!m_frame && !m_backBuffer && m_driver->show(frame)) return 1;
  if (!beginScene()) return 0;
  Buffer* target = backBuffer();
  // Copies the overlap of the two sizes, so a larger frame is cropped.
  const int rows = std::min(frame.height, target->height);
  const auto rowBytes = static_cast<size_t>(std::min(frame.width, target->width)) * 2;
  for (int row = 0; row < rows; ++row)
    blockCopy(target->pixels + static_cast<ptrdiff_t>(row) * target->pitch,
              frame.pixels + static_cast<ptrdiff_t>(row) * frame.pitch, rowBytes);
  return swap(0);
}

}  // namespace display
