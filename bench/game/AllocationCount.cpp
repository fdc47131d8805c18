/*
 * Replaces the global operator new and delete so that each allocation through them adds one to an
 * atomic counter, which allocationsSoFar reads; a caller takes the difference of two readings
 * around a step. Blocks come from malloc or aligned_alloc and go back through free, so the sized
 * and aligned deletes ignore their extra arguments.
 */
#include "AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench_game {

namespace {

std::atomic<uint64_t> s_allocations{0};

void* allocate(std::size_t bytes, std::size_t alignment) {
  s_allocations.fetch_add(1, std::memory_order_relaxed);
  if (bytes == 0) bytes = 1;
  // aligned_alloc needs a size that is a multiple of the alignment, so 10 bytes at alignment 32
  // round up to (10 + 31) / 32 * 32 = 32.
  void* block = alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__
                    ? std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment)
                    : std::malloc(bytes);
  if (!block) throw std::bad_alloc();
  return block;
}

}  // namespace

uint64_t allocationsSoFar() { return s_allocations.load(std::memory_order_relaxed); }

}  // namespace bench_game

// The array and nothrow forms of the library call these.
void* operator new(std::size_t bytes) { return bench_game::allocate(bytes, 0); }
void* operator new(std::size_t bytes, std::align_val_t alignment) {
  return bench_game::allocate(bytes, static_cast<std::size_t>(alignment));
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
