#pragma once
// Bytes of a picture held in memory, read front to back by the decoding libraries' callbacks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tqm::microedition::lcdui {

struct MemorySource {
  const uint8_t* data = nullptr;
  size_t length = 0;
  size_t position = 0;

  // Copies up to `count` bytes and returns how many there were.
  size_t read(void* out, size_t count) {
    const size_t n = std::min(count, length - position);
    if (n > 0) std::memcpy(out, data + position, n);
    position += n;
    return n;
  }
};

}  // namespace tqm::microedition::lcdui
