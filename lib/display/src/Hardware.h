#pragma once
// Reaching the hardware: physical memory mapped into the process, the millisecond timer, and
// bounded waits on registers that a stuck device would never satisfy.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace display {

// Null on failure. `address` is physical; a statically mapped kernel address goes through
// mapKernelAddress instead.
uint8_t* MapPhysical(uint64_t address, size_t size, bool cached);
uint8_t* mapKernelAddress(uint64_t address, size_t size);
void UnmapPhysical(uint8_t* address);

uint32_t Milliseconds();

// Polls `ready` (calling `between` after each failed poll) until it holds or about 50 ms pass;
// returns whether it held.
bool waitBounded(const std::function<bool()>& ready, const std::function<void()>& between = {});

void resetHardware();

}  // namespace display
