/*
 * Maps physical or kernel addresses into the process, reads a millisecond clock and bounds polling
 * loops. The page size and timer rate are cached in one process-wide state that resetHardware
 * clears. mapInto reserves enough to cover the address's offset within its page, copies the
 * page-aligned address into that space in kernel mode, and returns the reservation plus the
 * offset; UnmapPhysical rounds back down to the page to free it.
 */
#include "Hardware.h"

#include <optional>

#include "DeviceModel.h"
#include "SystemBindings.h"
#include "platform/hardware.h"
#include "platform/time.h"

namespace display {

namespace {

constexpr uint64_t kPhysicalByPageNumber = 0x20000000;
constexpr uint32_t kWaitLimitMilliseconds = 50;
// A timer that never moves must not hold a wait forever either.
constexpr int kWaitPollLimit = 100000;

struct HardwareState {
  std::optional<DWORD> pageSize;
  std::optional<uint64_t> countsPerMillisecond;  // 0: use the tick count
};

HardwareState& state() {
  static HardwareState hardware;
  return hardware;
}

DWORD pageSize() {
  if (!state().pageSize) {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    state().pageSize = info.dwPageSize ? info.dwPageSize : 4096;
  }
  return *state().pageSize;
}

// The reservation spans size plus offset bytes, so the mapping still reaches size bytes past the
// unaligned address.
uint8_t* mapInto(uint64_t address, size_t size, DWORD protect, bool physical) {
  uint64_t offset = address & (pageSize() - 1);
  uint64_t page = address - offset;
  BOOL previous = SetKMode(TRUE);
  auto* reserved = static_cast<uint8_t*>(
      VirtualAlloc(nullptr, static_cast<DWORD>(size + offset), MEM_RESERVE, PAGE_NOACCESS));
  uint8_t* result = nullptr;
  if (reserved) {
    // Physical pages at or above 0x20000000 are passed divided by 256, with PAGE_PHYSICAL set.
    if (physical && page >= kPhysicalByPageNumber) {
      page /= 256;
      protect |= PAGE_PHYSICAL;
    }
    if (VirtualCopy(reserved, reinterpret_cast<LPVOID>(page), static_cast<DWORD>(size + offset),
                    protect))
      result = reserved + offset;
    else
      VirtualFree(reserved, 0, MEM_RELEASE);
  }
  SetKMode(previous);
  return result;
}

}  // namespace

uint8_t* MapPhysical(uint64_t address, size_t size, bool cached) {
  return mapInto(address, size, PAGE_READWRITE | (cached ? 0 : PAGE_NOCACHE), true);
}

uint8_t* mapKernelAddress(uint64_t address, size_t size) {
  return mapInto(address, size, PAGE_READWRITE | PAGE_NOCACHE, false);
}

void UnmapPhysical(uint8_t* address) {
  if (!address) return;
  auto page = reinterpret_cast<uintptr_t>(address) & ~static_cast<uintptr_t>(pageSize() - 1);
  BOOL previous = SetKMode(TRUE);
  VirtualFree(reinterpret_cast<LPVOID>(page), 0, MEM_RELEASE);
  SetKMode(previous);
}

uint32_t Milliseconds() {
  auto& perMillisecond = state().countsPerMillisecond;
  if (!perMillisecond) {
    LARGE_INTEGER frequency{};
    // Set to 0 before the query, so the excluded model, or a failed frequency query, falls back to
    // GetTickCount.
    perMillisecond = 0;
    if (deviceModel() != kModelHtcVoyager && QueryPerformanceFrequency(&frequency))
      perMillisecond = static_cast<uint64_t>(frequency.QuadPart) / 1000;
  }
  if (*perMillisecond == 0) return static_cast<uint32_t>(GetTickCount());
  LARGE_INTEGER count{};
  QueryPerformanceCounter(&count);
  return static_cast<uint32_t>(static_cast<uint64_t>(count.QuadPart) / *perMillisecond);
}

bool waitBounded(const std::function<bool()>& ready, const std::function<void()>& between) {
  uint32_t start = Milliseconds();
  for (int poll = 0; poll < kWaitPollLimit; ++poll) {
    if (ready()) return true;
    // Unsigned subtraction keeps the elapsed time correct across one wraparound of the millisecond
    // count.
    if (Milliseconds() - start >= kWaitLimitMilliseconds) return false;
    if (between) between();
  }
  return false;
}

void resetHardware() { state() = {}; }

}  // namespace display
