/*
 * Implements VirtualAlloc and VirtualFree over mmap and records each range in a map keyed by its
 * start address. VirtualCopy maps device memory into a reserved range through the screen's
 * DeviceMemory, translating kernel addresses first. It marks the screen as handed out when the
 * span touches the frame. A kernel-mode flag, switched by setKernelMode, decides whether the
 * processor id register can be read.
 */
#include <sys/mman.h>

#include <map>

#include "../display/screen_state.h"
#include "device_memory.h"
#include "platform/hardware.h"

namespace {

using platform::hardware::pageSize;

// 512 MB is the bound between physical and kernel source addresses.
constexpr uint64_t kLowPhysicalLimit = 0x20000000;

std::map<uint8_t*, size_t>& reservations() {
  static std::map<uint8_t*, size_t> reserved;
  return reserved;
}

size_t pagesFor(size_t bytes) { return (bytes + pageSize() - 1) / pageSize() * pageSize(); }

bool insideReservation(uint8_t* address, size_t size) {
  auto& reserved = reservations();
  // The last reservation starting at or before the address is the only one that can contain it.
  auto after = reserved.upper_bound(address);
  if (after == reserved.begin()) return false;
  auto [start, length] = *std::prev(after);
  return address >= start && address + size <= start + length;
}

bool& kernelModeFlag() {
  static bool on = false;
  return on;
}

}  // namespace

void GetSystemInfo(SYSTEM_INFO* info) {
  if (info) info->dwPageSize = static_cast<DWORD>(pageSize());
}

LPVOID VirtualAlloc(LPVOID address, DWORD size, DWORD type, DWORD protect) {
  // Callers cannot choose the address, and a zero size or a missing reserve or commit type gives
  // null.
  if (address || size == 0 || !(type & (MEM_RESERVE | MEM_COMMIT))) return nullptr;
  // Only committed read-write memory gets accessible pages; anything else is an inaccessible
  // placeholder that uses no memory.
  bool usable = (type & MEM_COMMIT) && protect == PAGE_READWRITE;
  size_t length = pagesFor(size);
  void* memory = mmap(nullptr, length, usable ? PROT_READ | PROT_WRITE : PROT_NONE,
                      MAP_PRIVATE | MAP_ANONYMOUS | (usable ? 0 : MAP_NORESERVE), -1, 0);
  if (memory == MAP_FAILED) return nullptr;
  reservations()[static_cast<uint8_t*>(memory)] = length;
  return memory;
}

BOOL VirtualCopy(LPVOID destination, LPVOID source, DWORD size, DWORD protect) {
  auto* target = static_cast<uint8_t*>(destination);
  auto from = reinterpret_cast<uint64_t>(source);
  // With PAGE_PHYSICAL the source is counted in 256-byte units: 0x440000 becomes 0x44000000.
  if (protect & PAGE_PHYSICAL) from *= 256;
  // Both addresses must be page-aligned, and the rounded span must lie inside one reservation.
  if (size == 0 || reinterpret_cast<uintptr_t>(target) % pageSize() || from % pageSize() ||
      !insideReservation(target, pagesFor(size)))
    return FALSE;
  auto& screen = platform::display::screen();
  const auto& memory = screen.memory;
  // Without PAGE_PHYSICAL an address below 512 MB is physical; above, a kernel address.
  uint64_t physical = from;
  bool kernel = !(protect & PAGE_PHYSICAL) && from >= kLowPhysicalLimit;
  if (kernel && !memory.kernelToPhysical(from, &physical)) return FALSE;
  if (!memory.mapPhysical(target, physical, pagesFor(size))) return FALSE;
  // The flag tells the screen state that the program now holds the frame memory directly.
  if (memory.holdsFrame(physical, pagesFor(size))) screen.handedOut = true;
  return TRUE;
}

BOOL VirtualFree(LPVOID address, DWORD, DWORD type) {
  auto found = reservations().find(static_cast<uint8_t*>(address));
  if (type != MEM_RELEASE || found == reservations().end()) return FALSE;
  // Only whole reservations are released, found by their exact start address.
  munmap(found->first, found->second);
  reservations().erase(found);
  return TRUE;
}

namespace platform {

BOOL setKernelMode(BOOL on) {
  BOOL previous = kernelModeFlag() ? TRUE : FALSE;
  kernelModeFlag() = on != FALSE;
  return previous;
}

bool readMainIdRegister(DWORD* value) {
  // Outside kernel mode the register read fails and *value is left untouched.
  if (!kernelModeFlag()) return false;
  *value = display::screen().hardware.processorId;
  return true;
}

}  // namespace platform
