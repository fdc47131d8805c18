// Drawing straight into the frame buffer that the processor's LCD controller shows, waiting on
// the controller's DMA before a copy so that the copy runs behind the beam.
#include <cstring>
#include <vector>

#include "DeviceModel.h"
#include "Driver.h"
#include "Hardware.h"
#include "LcdProbe.h"
#include "Log.h"
#include "platform/time.h"

namespace display {

namespace {

// Bit that separates the two views of the same frame memory; withoutAlias and kernelFrameBuffer
// clear it to try the cached view.
constexpr uintptr_t kUncachedBit = uintptr_t{1} << 29;
// On this model Initialize maps this kernel address instead of using the detected frame buffer.
constexpr uint64_t kIpaqH3800FrameBuffer = 0xAC050020;
constexpr int kIpaqH3800Orientation = 3;
// The copy may start while the DMA is this many rows before the end of the frame.
constexpr int kWaitRowsFirst = 34;
// The copy may start no later than this many rows before the end; with kWaitRowsFirst this gives a
// window 14 rows deep.
constexpr int kWaitRowsLast = 20;
// Fields of the XScale LDCMD0 word read by dmaInWaitWindow: a busy flag, and the low 21 bits
// holding the bytes left in the current DMA transfer.
constexpr uint32_t kXScaleDmaBusy = 1u << 26;
constexpr uint32_t kXScaleDmaLength = 0x1FFFFF;

enum class Processor { StrongArm, XScale };

// Initialize must succeed before begin or wait, because it sets m_lcd, m_mode and m_buffer.
class LcdDriver : public Driver {
 public:
  explicit LcdDriver(Processor processor)
      : m_processor(processor), m_name(processor == Processor::StrongArm ? "StrongARM" : "XScale") {}

  // Only mappings made by kernelFrameBuffer are listed here, including the one that was not
  // chosen; withoutAlias maps nothing.
  ~LcdDriver() override {
    for (uint8_t* mapping : m_mappings) UnmapPhysical(mapping);
  }

  bool Initialize(HWND window, const DisplayParams&, const Mode& detected) override {
    logLine("%s: Initialize()", m_name);
    m_lcd = m_processor == Processor::StrongArm ? &strongArmLcd() : &xscaleLcd();
    // Fails on a dead window, on a detection with no frame buffer, or when the process-wide probe
    // found no usable panel (null registers).
    if (!IsWindow(window) || !detected.frameBuffer || !m_lcd->registers) return false;
    m_mode = detected;
    m_mode.bufferKind = kBufferVisible;
    // Size compared and mapped; for example, pitch 480 and height 320 give 153600 bytes.
    size_t bytes = static_cast<size_t>(m_mode.pitch) * m_mode.height;
    if (m_processor == Processor::StrongArm && deviceModel() == kModelIpaqH3800) {
      m_mode.orientation = kIpaqH3800Orientation;
      m_mode.frameBuffer = kernelFrameBuffer(kIpaqH3800FrameBuffer, bytes);
      if (!m_mode.frameBuffer) return false;
    } else {
      m_mode.frameBuffer = withoutAlias(m_mode.frameBuffer, bytes);
    }
    logLine("%s: found framebuffer", m_name);
    // Built from the final address, so drawing goes to whichever view was chosen.
    m_buffer = bufferOver(m_mode);
    return true;
  }

  Buffer* begin() override { return &m_buffer; }

  void wait() override {
    // Yields the rest of the time slice, then polls dmaInWaitWindow through waitBounded.
    Sleep(0);
    waitBounded([this] { return dmaInWaitWindow(); });
  }

 private:
  // Example with pitch 480 and height 320: XScale is in the window when it is not busy and 9600 to
  // 16320 bytes are left; StrongARM is in it when the current address lies from base + 137280 to
  // base + 144000.
  bool dmaInWaitWindow() const {
    auto pitch = static_cast<uint32_t>(m_mode.pitch);
    if (m_processor == Processor::XScale) {
      uint32_t command = m_lcd->registers[kXScaleLdcmd0];
      uint32_t left = command & kXScaleDmaLength;
      return !(command & kXScaleDmaBusy) && left >= kWaitRowsLast * pitch &&
             left <= kWaitRowsFirst * pitch;
    }
    // DBAR1 points at the palette, and pixel data starts paletteBytes after it.
    uint32_t base = m_lcd->registers[kStrongArmDbar1] + static_cast<uint32_t>(m_lcd->paletteBytes);
    uint32_t current = m_lcd->registers[kStrongArmDcar1];
    auto height = static_cast<uint32_t>(m_mode.height);
    return current >= base + (height - kWaitRowsFirst) * pitch &&
           current <= base + (height - kWaitRowsLast) * pitch;
  }

  // The uncached alias is used unless the cached address shows the same memory.
  uint8_t* withoutAlias(uint8_t* address, size_t bytes) {
    auto value = reinterpret_cast<uintptr_t>(address);
    // Without the bit, the address is already the cached view and is returned as is.
    if (!(value & kUncachedBit)) return address;
    logLine("%s: detecting framebuffer", m_name);
    auto* cleared = reinterpret_cast<uint8_t*>(value & ~kUncachedBit);
    // Both views are compared over the whole frame, so a mismatch keeps the uncached address.
    return std::memcmp(address, cleared, bytes) == 0 ? cleared : address;
  }

  // A statically mapped kernel address is reached through a mapping of its own.
  uint8_t* kernelFrameBuffer(uint64_t address, size_t bytes) {
    uint8_t* uncached = mapKernelAddress(address, bytes);
    // A failed uncached mapping makes Initialize fail. A failed cached mapping only means the
    // uncached view is used.
    if (!uncached) return nullptr;
    m_mappings.push_back(uncached);
    logLine("%s: detecting framebuffer", m_name);
    uint8_t* cached = mapKernelAddress(address & ~uint64_t{kUncachedBit}, bytes);
    if (!cached) return uncached;
    m_mappings.push_back(cached);
    return std::memcmp(uncached, cached, bytes) == 0 ? cached : uncached;
  }

  Processor m_processor;
  const char* m_name;
  // Points at the process-wide record owned by LcdProbe; it is never freed here.
  const LcdProbe* m_lcd = nullptr;
  std::vector<uint8_t*> m_mappings;
};

}  // namespace

std::unique_ptr<Driver> makeStrongArmDriver() {
  return std::make_unique<LcdDriver>(Processor::StrongArm);
}

std::unique_ptr<Driver> makeXScaleDriver() { return std::make_unique<LcdDriver>(Processor::XScale); }

}  // namespace display
