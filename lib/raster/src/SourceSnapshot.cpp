/*
 * Decides whether a source block and the destination's memory overlap by comparing their byte
 * ranges. If they do, it copies the source rows into a packed buffer owned by the snapshot and
 * redirects the caller's pointer and pitch to it. The copy lives only as long as the snapshot
 * object.
 */
#include "SourceSnapshot.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "FormatTable.h"

namespace {

struct ByteRange {
  uintptr_t begin;
  uintptr_t end;
};

ByteRange rangeOf(const void* pixels, ptrdiff_t pitch, size_t rowBytes, int rows) {
  const auto first = reinterpret_cast<uintptr_t>(pixels);
  // With a negative pitch the last row lies below the first, so the range starts there. Example:
  // pitch -100, 3 rows and rowBytes 40 give the range first - 200 to first + 40.
  const ptrdiff_t lastRow = pitch * std::max(rows - 1, 0);
  return {first + static_cast<uintptr_t>(std::min<ptrdiff_t>(lastRow, 0)),
          first + static_cast<uintptr_t>(std::max<ptrdiff_t>(lastRow, 0)) + rowBytes};
}

}  // namespace

bool SourceSnapshot::detach(const uint8_t*& pixels, ptrdiff_t& pitch, size_t rowBytes, int rows,
                            const RasterDescriptor& dest) {
  // An empty source or destination has no bytes to overlap, so the caller's pointers are kept.
  if (rowBytes == 0 || rows <= 0 || dest.width <= 0 || dest.height <= 0) return true;
  const size_t destRowBytes =
      static_cast<size_t>(dest.width) * static_cast<size_t>(bytesPerPixel(dest.format));
  const ByteRange source = rangeOf(pixels, pitch, rowBytes, rows);
  const ByteRange target = rangeOf(dest.pixels, dest.pitch, destRowBytes, dest.height);
  if (source.end <= target.begin || target.end <= source.begin) return true;

  m_block.reset(new (std::nothrow) uint8_t[rowBytes * static_cast<size_t>(rows)]);
  if (!m_block) return false;
  for (int row = 0; row < rows; ++row) {
    std::memcpy(m_block.get() + row * rowBytes, pixels + row * pitch, rowBytes);
  }
  pixels = m_block.get();
  // The copy is packed, so its pitch equals the row width in bytes.
  pitch = static_cast<ptrdiff_t>(rowBytes);
  return true;
}
