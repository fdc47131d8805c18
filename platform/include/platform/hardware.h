#pragma once
// Reaching device memory: reserve address space, then copy a mapping of physical memory (or of
// a statically mapped kernel address) into it. The processor's identification register reads
// only in kernel mode, as on the device, where a user-mode read faults.
#include "platform/wintypes.h"

inline constexpr DWORD MEM_COMMIT = 0x1000;
inline constexpr DWORD MEM_RESERVE = 0x2000;
inline constexpr DWORD MEM_RELEASE = 0x8000;
inline constexpr DWORD PAGE_NOACCESS = 0x01;
inline constexpr DWORD PAGE_READWRITE = 0x04;
inline constexpr DWORD PAGE_NOCACHE = 0x200;
inline constexpr DWORD PAGE_PHYSICAL = 0x400;

struct SYSTEM_INFO {
  DWORD dwPageSize;
};

void GetSystemInfo(SYSTEM_INFO* info);
LPVOID VirtualAlloc(LPVOID address, DWORD size, DWORD type, DWORD protect);
// `source` is a physical address divided by 256 with PAGE_PHYSICAL; without it, a physical
// address below 0x20000000 or a statically mapped kernel address. Both addresses must be
// page-aligned, and `destination` must lie in a reservation.
BOOL VirtualCopy(LPVOID destination, LPVOID source, DWORD size, DWORD protect);
BOOL VirtualFree(LPVOID address, DWORD size, DWORD type);

namespace platform {

// Sets kernel mode for the calling program; returns the previous mode.
BOOL setKernelMode(BOOL on);
// Coprocessor 15, register 0; false when the read faults (not in kernel mode).
bool readMainIdRegister(DWORD* value);

}  // namespace platform
