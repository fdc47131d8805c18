/*
 * Builds the device's special memory in a memfd, whose file holds, in order, the frame, a decoy of
 * the same size and the two LCD register pages. A 2 GB address reservation is aligned to 1 GB. The
 * frame is mapped at the addresses with bit 29 clear and set, and the view the profile names gets
 * the frame. The other view shows either the same pages or the decoy. A private buffer sits
 * between the two views as DRAM. The region table lets mapPhysical turn physical addresses into
 * file offsets, and the registers are preset from the profile with pwrite.
 */
#include "device_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace platform::hardware {

namespace {

// The 2 GB reservation leaves room for a start rounded up to 1 GB plus the set-bit view 512 MB
// above it.
constexpr size_t kWindowAlignment = size_t{1} << 30;
constexpr size_t kWindowReserve = size_t{2} << 30;

// With 4096-byte pages, 5000 bytes round up to 8192.
size_t roundUpToPage(size_t bytes) { return (bytes + pageSize() - 1) / pageSize() * pageSize(); }

// The first palette entry tells the controller the depth (bits 12-13).
DWORD paletteDepthWord(int bitsPerPixel) {
  if (bitsPerPixel == 16) return 0x2000;
  if (bitsPerPixel == 8) return 0x1000;
  return 0;
}

}  // namespace

size_t pageSize() {
  // Read once and cached for every later call.
  static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

DeviceMemory::DeviceMemory(const DisplayHardware& hardware, size_t frameBytes, size_t dramBytes)
    : m_frameSize(roundUpToPage(frameBytes)), m_frameKernel(hardware.frameBufferKernel) {
  size_t registerPage = pageSize();
  // Layout: the frame, a decoy of the same size (the unaliased view), the two register pages.
  size_t decoyOffset = m_frameSize;
  size_t strongArmOffset = decoyOffset + m_frameSize;
  size_t xscaleOffset = strongArmOffset + registerPage;
  // One file backs every region, so different mappings of the same offset share the same bytes.
  m_file = memfd_create("device-memory", 0);
  // The file ends just after the XScale register page.
  if (m_file < 0 || ftruncate(m_file, static_cast<off_t>(xscaleOffset + registerPage)) != 0)
    throw std::runtime_error("device memory: no memory file");
  // The frame must stay first: holdsFrame and kernelToPhysical read m_regions[0].
  m_regions = {{hardware.frameBufferPhysical, 0, m_frameSize},
               {kStrongArmLcdPhysical, strongArmOffset, registerPage},
               {kXScaleLcdPhysical, xscaleOffset, registerPage}};

  // The inaccessible reservation holds the address range, so the later MAP_FIXED mappings replace
  // only pages inside it.
  void* reserve = mmap(nullptr, kWindowReserve, PROT_NONE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (reserve == MAP_FAILED) throw std::runtime_error("device memory: no address window");
  m_window = static_cast<uint8_t*>(reserve);
  // A 1 GB-aligned start has bits 0-29 clear, so adding kAliasBit gives the same address with only
  // bit 29 set.
  auto aligned = (reinterpret_cast<uintptr_t>(m_window) + kWindowAlignment - 1) &
                 ~(kWindowAlignment - 1);
  auto* clearView = reinterpret_cast<uint8_t*>(aligned);
  uint8_t* setView = clearView + kAliasBit;
  bool setIsFrame = hardware.frameBufferBit29;
  mapView(setIsFrame ? setView : clearView, 0);
  // With aliasing, both views map file offset 0, so a write through either is seen in the other;
  // otherwise the second view shows the decoy.
  mapView(setIsFrame ? clearView : setView, hardware.frameBufferAliased ? 0 : decoyOffset);
  m_frame = setIsFrame ? setView : clearView;
  // DRAM starts 256 MB above the clear view, below the set view.
  m_dram = clearView + kAliasBit / 2;
  // The size check keeps the clear view of the frame from running into the DRAM buffer.
  if (m_frameSize > kAliasBit / 2 ||
      mmap(m_dram, roundUpToPage(dramBytes), PROT_READ | PROT_WRITE,
           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
    throw std::runtime_error("device memory: no memory buffer");

  // With a palette head of at least 2 bytes, its first 16-bit word carries the depth.
  if (hardware.pixelOffset >= 2) {
    auto word = static_cast<uint16_t>(paletteDepthWord(hardware.bitsPerPixel));
    std::memcpy(m_frame, &word, sizeof word);
  }
  const LcdRegisters& sa = hardware.strongArmLcd;
  // Register offsets are relative to the start of each register page in the file.
  writeRegisters(strongArmOffset, {{0x00, sa.lccr0}, {0x10, sa.dbar1}, {0x14, sa.dcar1},
                                   {0x20, sa.lccr1}, {0x24, sa.lccr2}, {0x28, sa.lccr3}});
  const LcdRegisters& px = hardware.xscaleLcd;
  writeRegisters(xscaleOffset, {{0x000, px.lccr0}, {0x004, px.lccr1}, {0x008, px.lccr2},
                                {0x00C, px.lccr3}, {0x20C, px.ldcmd0}});
}

DeviceMemory::~DeviceMemory() {
  // Unmapping the whole reservation also removes the views and the DRAM buffer placed inside it.
  if (m_window) munmap(m_window, kWindowReserve);
  if (m_file >= 0) close(m_file);
}

void DeviceMemory::mapView(uint8_t* address, size_t fileOffset) {
  // MAP_SHARED makes the view write through to the file, which every other view of that offset
  // shares.
  void* view = mmap(address, m_frameSize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, m_file,
                    static_cast<off_t>(fileOffset));
  if (view == MAP_FAILED) throw std::runtime_error("device memory: cannot map the frame");
}

void DeviceMemory::writeRegisters(size_t fileOffset,
                                  const std::vector<std::pair<size_t, DWORD>>& values) {
  for (const auto& [offset, value] : values)
    if (pwrite(m_file, &value, sizeof value, static_cast<off_t>(fileOffset + offset)) !=
        static_cast<ssize_t>(sizeof value))
      throw std::runtime_error("device memory: cannot set a register");
}

bool DeviceMemory::mapPhysical(void* destination, uint64_t physical, size_t size) const {
  for (const Region& region : m_regions) {
    // The whole span must lie in one region; a span that crosses a region edge maps nothing.
    if (physical < region.physical || physical + size > region.physical + region.size) continue;
    // For example, the second page of the frame maps from file offset 0 plus the page size.
    size_t offset = region.fileOffset + static_cast<size_t>(physical - region.physical);
    void* view = mmap(destination, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, m_file,
                      static_cast<off_t>(offset));
    return view != MAP_FAILED;
  }
  return false;
}

bool DeviceMemory::holdsFrame(uint64_t physical, size_t size) const {
  const Region& frame = m_regions[0];
  // Tests whether the half-open ranges overlap: a span ending exactly at the frame's start does
  // not count.
  return physical < frame.physical + frame.size && physical + size > frame.physical;
}

bool DeviceMemory::kernelToPhysical(uint64_t kernelAddress, uint64_t* physical) const {
  // Clearing bit 29 lets both kernel aliases of the frame resolve to the same place; an
  // m_frameKernel of 0 means there is no static mapping.
  uint64_t cached = kernelAddress & ~uint64_t{kAliasBit};
  if (m_frameKernel == 0 || cached < m_frameKernel || cached >= m_frameKernel + m_frameSize)
    return false;
  *physical = m_regions[0].physical + (cached - m_frameKernel);
  return true;
}

}  // namespace platform::hardware
