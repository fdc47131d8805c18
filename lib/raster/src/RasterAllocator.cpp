#include "raster/RasterAllocator.h"

#include <cstdlib>
#include <limits>
#include <new>

#include "FormatTable.h"
#include "raster/RasterPalette.h"
#include "raster/RasterPixelFormat.h"

namespace {

// Rows of 2- and 4-byte pixels (and of the 3-byte format, by the same rule) are padded to an even
// number of 16-bit words. Sizes are worked out in 64 bits; a negative size, or one whose pitch or
// total does not fit the descriptor's 32-bit words, is no memory at all.
bool layoutFor(const RasterDescriptor& desc, int& pitch, size_t& bytes) {
  if (desc.width < 0 || desc.height < 0) return false;
  const int64_t pixelBytes = bytesPerPixel(desc.format);
  const int64_t row = int64_t{desc.width} * pixelBytes;
  const int64_t padded = pixelBytes == 1 ? row : row + (row & 2);
  const int64_t total = padded * desc.height;
  constexpr int64_t limit = std::numeric_limits<int32_t>::max();
  if (padded > limit || total > limit) return false;
  pitch = static_cast<int>(padded);
  bytes = static_cast<size_t>(total);
  return true;
}

}  // namespace

void RasterAllocator::dropRef() {
  if (--m_refCount >= 1) return;
  m_refCount = kDeadCount;
  delete this;
}

bool RasterHeapAllocator::allocate(RasterDescriptor& desc) {
  int pitch = 0;
  size_t bytes = 0;
  if (!layoutFor(desc, pitch, bytes)) return false;
  void* pixels = rawAlloc(bytes, desc.height);
  if (!pixels) return false;
  RasterPalette* palette = nullptr;
  if (desc.format == RasterFormat::Index8) {
    palette = new (std::nothrow) RasterPalette(256);
    if (!palette || palette->count() != 256) {
      delete palette;
      rawFree(pixels);
      return false;
    }
  }
  desc.pitch = pitch;
  desc.pixels = pixels;
  desc.palette = palette;
  return true;
}

void RasterHeapAllocator::release(RasterDescriptor& desc) {
  rawFree(desc.pixels);
  desc.pixels = nullptr;
  delete desc.palette;
  desc.palette = nullptr;
}

// An empty surface still gets a block of its own, so that a zero width or height is not taken
// for a failed allocation.
void* RasterHeapAllocator::rawAlloc(size_t bytes, int) { return std::malloc(bytes ? bytes : 1); }

void RasterHeapAllocator::rawFree(void* block) { std::free(block); }
