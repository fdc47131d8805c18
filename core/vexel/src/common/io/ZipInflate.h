#pragma once
// Raw deflate data of zip entries, inflated with zlib.
#include <cstdint>

#include "common/io/DInputStream.h"

namespace tqm::io::detail {

// Inflates the `compressedSize` bytes at the source's position into exactly `size` bytes, taking
// memory as the output arrives once it passes four times the compressed size. DIOException for
// damaged data, for data that ends before the deflate stream does, and for a stream that gives
// more or fewer than `size` bytes.
DPtr<DbyteArray> inflateRaw(DInputStream& source, uint32_t compressedSize, int32_t size);

}  // namespace tqm::io::detail
