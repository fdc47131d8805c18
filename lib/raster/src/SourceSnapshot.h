#pragma once
// Drawing a surface into itself must read every source pixel as it was before the draw: a
// source part that shares memory with the destination is copied aside first.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "raster/RasterDescriptor.h"

class SourceSnapshot {
 public:
  // When rows x rowBytes at pixels (stepping by pitch) overlap the destination's memory, copies
  // them and points pixels and pitch at the copy. False: a copy was needed and no memory was
  // available.
  bool detach(const uint8_t*& pixels, ptrdiff_t& pitch, size_t rowBytes, int rows,
              const RasterDescriptor& dest);

 private:
  std::unique_ptr<uint8_t[]> m_block;
};
