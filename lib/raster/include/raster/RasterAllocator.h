#pragma once
// Source of pixel memory for surfaces. Allocators are counted by hand: each surface that uses
// one holds a reference.
#include <cstddef>
#include <cstdint>

#include "raster/RasterDescriptor.h"

class RasterAllocator {
 public:
  RasterAllocator() = default;
  RasterAllocator(const RasterAllocator&) = delete;
  RasterAllocator& operator=(const RasterAllocator&) = delete;

  // Fills pitch and pixels (and the palette of format 5) for the descriptor's format and size;
  // false leaves the descriptor as it was.
  virtual bool allocate(RasterDescriptor& desc) = 0;
  // Frees the pixels (clearing the field) and the palette.
  virtual void release(RasterDescriptor& desc) = 0;
  virtual void* rawAlloc(size_t bytes, int rows) = 0;
  virtual void rawFree(void* block) = 0;
  virtual ~RasterAllocator() = default;

  void addRef() { ++m_refCount; }
  // The last release marks the count as dead and deletes the allocator.
  void dropRef();
  int32_t refCount() const { return m_refCount; }

  static constexpr int32_t kDeadCount = static_cast<int32_t>(0xDEADF00D);

 private:
  int32_t m_refCount = 0;
};

// The default: pixel memory from the process heap.
class RasterHeapAllocator : public RasterAllocator {
 public:
  bool allocate(RasterDescriptor& desc) override;
  void release(RasterDescriptor& desc) override;
  void* rawAlloc(size_t bytes, int rows) override;
  void rawFree(void* block) override;
};
