// Kept apart from the C library's network headers, whose htons may be a macro.
#include <bit>

#include "platform/winsock.h"

namespace ws2 {

uint16_t htons(uint16_t hostShort) {
  if constexpr (std::endian::native == std::endian::big) return hostShort;
  return static_cast<uint16_t>((hostShort << 8) | (hostShort >> 8));
}

}  // namespace ws2
