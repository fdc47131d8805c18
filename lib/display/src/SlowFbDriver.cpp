// For frame buffers that are slow to write: frames are drawn into one of two buffers of our
// own, and only the 32-bit words that changed since the previous frame go to the screen.
#include <algorithm>
#include <utility>

#include "CopyRoutines.h"
#include "Detection.h"
#include "Driver.h"
#include "Hardware.h"
#include "Log.h"

namespace display {

namespace {

// Unit of comparison and copying. A frame whose size is not a multiple of it is passed straight to
// the inner driver.
constexpr size_t kBlockBytes = 64;
// The mask keeps the low 19 address bits; detectMediaQ rejects a frame buffer whose offset is
// below kMediaQLowestOffset or whose frame exceeds kMediaQLargestFrame.
constexpr uint32_t kMediaQAddressMask = 0x7FFFF;
constexpr uint32_t kMediaQLowestOffset = 0x42000;
constexpr size_t kMediaQLargestFrame = 0x40000;
constexpr uint32_t kMediaQSlowestFastClear = 14;  // milliseconds
// Bounds the wait for the next millisecond tick.
constexpr int kTimerPollLimit = 1000000;

// Bit in end's flags that forces a whole-frame copy.
constexpr int kSwapWholeFrame = 2;

class SlowFbDriver : public Driver {
 public:
  ~SlowFbDriver() override {
    DestroyBuffer(m_current);
    DestroyBuffer(m_previous);
  }

  bool Initialize(HWND window, const DisplayParams& params, const Mode& detected) override {
    logLine("SlowFB: Initialize()");
    // The inner plain frame buffer driver must initialize first; its mode is the starting point.
    if (!IsWindow(window) || !m_inner->Initialize(window, params, detected)) return false;
    m_mode = m_inner->mode();
    m_frameBytes = static_cast<size_t>(m_mode.height) * m_mode.pitch;
    // For example, pitch 480 and height 320 give 153600 bytes, which is 2400 blocks, so double
    // buffering is used.
    m_doubleBuffered = m_frameBytes % kBlockBytes == 0;
    if (!m_doubleBuffered) return true;
    // Contents are kept only when the caller asks for that and no turn is needed; otherwise the
    // caller sees flipped buffers.
    bool keep = params.swapEffect == kSwapKeep && params.orientation == m_mode.orientation;
    m_mode.bufferKind = keep ? kBufferCopied : kBufferFlipped;
    // Both buffers share the frame buffer's layout, so that whole blocks copy across.
    m_current = CreateBuffer(m_mode.width, m_mode.height, m_mode.pitch);
    m_previous = CreateBuffer(m_mode.width, m_mode.height, m_mode.pitch);
    if (!m_current || !m_previous) return false;
    // The first end copies the whole frame, since the screen's contents are unknown.
    m_copyWhole = true;
    m_rangeEnd = m_frameBytes;
    return true;
  }

  Buffer* begin() override { return m_doubleBuffered ? m_current : m_inner->begin(); }

  void setUpdateRect(const UpdateRect& rect) override {
    if (m_doubleBuffered) {
      // Whole blocks that cover the rows, never past the buffers' end.
      size_t pitch = static_cast<size_t>(m_mode.pitch);
      size_t top = static_cast<size_t>(std::clamp(rect.top, 0, m_mode.height));
      // Clamping bottom to at least top keeps the range from going negative.
      size_t bottom = static_cast<size_t>(std::clamp(rect.bottom, rect.top, m_mode.height));
      // Example with pitch 480 and rows 1 to 2: bytes 480 to 960 widen to 448 to 960.
      m_rangeStart = top * pitch / kBlockBytes * kBlockBytes;
      m_rangeEnd = std::min((bottom * pitch + kBlockBytes - 1) / kBlockBytes * kBlockBytes,
                            m_frameBytes);
    }
    m_inner->setUpdateRect(rect);
  }

  void end(int flags) override {
    if (!m_doubleBuffered) return m_inner->end(flags);
    Buffer* screen = m_inner->begin();
    // With no screen the frame is dropped and the buffers are not swapped.
    if (!screen) return;
    bool keep = m_mode.bufferKind == kBufferCopied;
    if (m_copyWhole || (flags & kSwapWholeFrame)) {
      blockCopy(screen->pixels, m_current->pixels, m_frameBytes);
      // When keeping, the other buffer gets this frame too, so after the swap drawing continues on
      // the same contents.
      if (keep) blockCopy(m_previous->pixels, m_current->pixels, m_frameBytes);
      m_copyWhole = false;
    } else if (m_rangeEnd > m_rangeStart) {
      size_t blocks = (m_rangeEnd - m_rangeStart) / kBlockBytes;
      uint8_t* target = screen->pixels + m_rangeStart;
      const uint8_t* frame = m_current->pixels + m_rangeStart;
      uint8_t* previous = m_previous->pixels + m_rangeStart;
      // Only changed words in the range reach the screen, compared against the other buffer.
      if (keep) copyChangedWordsKeeping(target, frame, previous, blocks);
      else copyChangedWords(target, frame, previous, blocks);
    }
    // The next frame is drawn in the other buffer, and this frame becomes the base for comparison.
    std::swap(m_current, m_previous);
    m_inner->end(flags);
  }

  void wait() override { m_inner->wait(); }
  void resume() override { wholeNext(&Driver::resume); }
  void suspend() override { wholeNext(&Driver::suspend); }
  void repaint() override { wholeNext(&Driver::repaint); }

 private:
  // When double buffered, the call is not forwarded; the next end rewrites the whole frame
  // instead.
  void wholeNext(void (Driver::*pass)()) {
    if (m_doubleBuffered) m_copyWhole = true;
    else (m_inner.get()->*pass)();
  }

  std::unique_ptr<Driver> m_inner = makePlainFrameBufferDriver();
  bool m_doubleBuffered = false;
  bool m_copyWhole = false;
  size_t m_frameBytes = 0;
  size_t m_rangeStart = 0;
  size_t m_rangeEnd = 0;
  Buffer* m_current = nullptr;
  Buffer* m_previous = nullptr;
};

}  // namespace

// Rejects a frame by its address offset and size. It then times zeroing the whole frame, which
// erases the screen, and a clear of 14 ms or more counts as a MediaQ.
bool detectMediaQ(const Mode& mode) {
  logLine("MediaQ: Detect()");
  auto address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(mode.frameBuffer));
  if ((address & kMediaQAddressMask) < kMediaQLowestOffset) {
    logLine("MediaQ: not a MediaQ [1]");
    return false;
  }
  size_t bytes = static_cast<size_t>(mode.pitch) * static_cast<size_t>(mode.height);
  if (bytes > kMediaQLargestFrame) {
    logLine("MediaQ: not a MediaQ [2]");
    return false;
  }
  // Start on a fresh millisecond; a timer that never moves does not hold the probe.
  uint32_t start = Milliseconds();
  // Spins until the millisecond changes, or at most 1,000,000 polls.
  for (int poll = 0; poll < kTimerPollLimit && Milliseconds() == start; ++poll) {
  }
  volatile uint8_t* frame = mode.frameBuffer;
  for (size_t i = bytes; i-- > 0;) frame[i] = 0;
  // Timing starts at start + 1, the tick the loop waited for. For example, start 1000 and an end
  // at 1016 give 15 ms, which is accepted.
  uint32_t elapsed = Milliseconds() - (start + 1);
  logLine("MediaQ: benchmarked %d ms", static_cast<int>(elapsed));
  if (elapsed < kMediaQSlowestFastClear) {
    logLine("MediaQ: not a MediaQ [3]");
    return false;
  }
  logLine("MediaQ: detected MQ1100 or above");
  return true;
}

std::unique_ptr<Driver> makeSlowFbDriver() { return std::make_unique<SlowFbDriver>(); }

}  // namespace display
