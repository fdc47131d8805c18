/*
 * Gets a stream's bytes into one contiguous span. A stream that holds its bytes in memory lends
 * them directly. Any other stream is drained into a growing vector, then copied into a new byte
 * array that the caller keeps alive through `kept`.
 */
#include "razterizer/microedition/lcdui/StreamBytes.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "razterizer/microedition/lcdui/ImageDecoders.h"

namespace tqm::microedition::lcdui {

namespace {

// Asked for when a stream cannot tell what is available.
constexpr int32_t kChunk = 4096;

}  // namespace

lang::DPtr<io::DbyteArray> readToEnd(io::DInputStream& stream) {
  std::vector<int8_t> bytes;
  for (;;) {
    const int32_t ready = stream.available();
    // A stream that reports nothing available is still asked for kChunk bytes, because only a read
    // returning 0 or less ends the loop.
    const int32_t wanted = ready > 0 ? ready : kChunk;
    const size_t filled = bytes.size();
    // A byte array holds at most the largest int of bytes.
    if (filled > static_cast<size_t>(std::numeric_limits<int32_t>::max() - wanted))
      throwIO(548);
    bytes.resize(filled + static_cast<size_t>(wanted));
    const int32_t got = stream.read(bytes.data() + filled, wanted);
    // Shrinks back to what arrived; a negative result counts as 0, so the vector holds only bytes
    // actually read.
    bytes.resize(filled + static_cast<size_t>(std::max(got, 0)));
    if (got <= 0) break;
  }
  lang::DPtr<io::DbyteArray> array = new io::DbyteArray(static_cast<int32_t>(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), array->data);
  return array;
}

std::span<const uint8_t> bytesOf(io::DInputStream& stream, lang::DPtr<io::DbyteArray>& kept) {
  const int8_t* data = stream.getData();
  int32_t length = stream.getLength();
  if (!data) {
    if (stream.available() < 1) throwIO(552);
    kept = readToEnd(stream);
    data = kept->data;
    length = kept->length;
  }
  return {reinterpret_cast<const uint8_t*>(data), static_cast<size_t>(length)};
}

}  // namespace tqm::microedition::lcdui
