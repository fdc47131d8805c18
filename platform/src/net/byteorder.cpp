// Kept apart from the C library's network headers, whose htons may be a macro; the name is in
// parentheses for when a unity batch brings that macro in.
#include <bit>

#include "platform/winsock.h"

namespace ws2 {

uint16_t(htons)(uint16_t hostShort) {
  if constexpr (std::endian::native == std::endian::big) return hostShort;
  return static_cast<uint16_t>((hostShort << 8) | (hostShort >> 8));
}

}  // namespace ws2
