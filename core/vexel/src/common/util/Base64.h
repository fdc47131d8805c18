#pragma once
#include <cstdint>

namespace tqm::util {

class Base64 {
 public:
  // Standard alphabet with "=" padding; CR LF after every 19 full groups of three bytes
  // (76 characters). `out` must hold c + 2 * (c / 76) + 1 bytes, c = 4 * ceil(count / 3);
  // it is cleared first, so the text ends with a zero byte.
  static void encode(const uint8_t* bytes, int32_t count, char* out);
};

}  // namespace tqm::util
