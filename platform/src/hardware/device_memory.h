#pragma once
// The memory the device keeps outside ordinary RAM: the frame (its palette head, then the
// pixels) and the LCD controllers' register blocks, all at their physical addresses. The process
// sees the frame through a window in which bit 29 of an address means what it means on the
// device: with the profile's aliasing, the address with that bit cleared shows the same memory.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/display_hardware.h"

namespace platform::hardware {

inline constexpr DWORD kStrongArmLcdPhysical = 0xB0100000;
inline constexpr DWORD kXScaleLcdPhysical = 0x44000000;
inline constexpr uintptr_t kAliasBit = uintptr_t{1} << 29;

class DeviceMemory {
 public:
  // `frameBytes` covers the palette head and the pixels; `dramBytes` is the memory buffer that
  // GX and the DMA copy from, placed in the window with bit 29 clear.
  DeviceMemory(const DisplayHardware& hardware, size_t frameBytes, size_t dramBytes);
  ~DeviceMemory();
  DeviceMemory(const DeviceMemory&) = delete;
  DeviceMemory& operator=(const DeviceMemory&) = delete;

  // The frame region as the platform hands it out (bit 29 as the profile says).
  uint8_t* frame() const { return m_frame; }
  uint8_t* dram() const { return m_dram; }
  // Maps `size` bytes of device memory at the page-aligned `physical` address over the
  // page-aligned `destination`; false when no device memory is there.
  bool mapPhysical(void* destination, uint64_t physical, size_t size) const;
  // Some of the `size` bytes at `physical` are the frame's.
  bool holdsFrame(uint64_t physical, size_t size) const;
  // The physical address behind a statically mapped kernel address (either alias), if any.
  bool kernelToPhysical(uint64_t kernelAddress, uint64_t* physical) const;

 private:
  struct Region {
    uint64_t physical;
    size_t fileOffset;
    size_t size;
  };

  void mapView(uint8_t* address, size_t fileOffset);
  void writeRegisters(size_t fileOffset, const std::vector<std::pair<size_t, DWORD>>& values);

  int m_file = -1;
  size_t m_frameSize;
  DWORD m_frameKernel;
  std::vector<Region> m_regions;
  uint8_t* m_window = nullptr;
  uint8_t* m_frame = nullptr;
  uint8_t* m_dram = nullptr;
};

size_t pageSize();

}  // namespace platform::hardware
