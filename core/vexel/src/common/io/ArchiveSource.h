#pragma once
// Positioned, exact reads from the stream an archive was loaded from. Archives reposition their
// source for every operation, so the position left by an earlier call never matters.
#include <cstdint>

#include "common/io/DInputStream.h"

namespace tqm::io::detail {

// Rewinds and skips to `position`; DIOException when the source cannot get there.
void seekTo(DInputStream& source, int64_t position);

// Fills buffer[0 .. count) however many reads it takes; DIOException when the data ends first.
void readExactly(DInputStream& source, int8_t* buffer, int32_t count);

}  // namespace tqm::io::detail
