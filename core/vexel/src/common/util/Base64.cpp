/*
 * Encodes bytes as Base64 text, three bytes to four characters at a time, padding the last group
 * with '=' and breaking lines after every 19 full groups.
 */
#include "common/util/Base64.h"

#include <cstring>

namespace tqm::util {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int32_t kGroupsPerLine = 19;

}  // namespace

void Base64::encode(const uint8_t* bytes, int32_t count, char* out) {
  const int32_t groups = count > 0 ? (count + 2) / 3 : 0;
  const int32_t chars = 4 * groups;
  // Clears exactly the size the header asks for, so the text always ends in a zero byte; 57 bytes
  // need 76 characters, one CR LF and the zero, 79 bytes.
  std::memset(out, 0, chars + 2 * (chars / 76) + 1);
  for (int32_t group = 0; group < groups; ++group, bytes += 3) {
    // The bytes still unread from this group on; below 3 only in the last group, where 1 left
    // gives "xx==" and 2 left give "xxx=".
    const int32_t left = count - 3 * group;
    const uint32_t word =
        bytes[0] << 16 | (left > 1 ? bytes[1] << 8 : 0) | (left > 2 ? bytes[2] : 0);
    *out++ = kAlphabet[word >> 18];
    *out++ = kAlphabet[(word >> 12) & 0x3F];
    *out++ = left > 1 ? kAlphabet[(word >> 6) & 0x3F] : '=';
    *out++ = left > 2 ? kAlphabet[word & 0x3F] : '=';
    // Only a full group counts, so a partial last group is never followed by a line break.
    if (left >= 3 && (group + 1) % kGroupsPerLine == 0) {
      *out++ = '\r';
      *out++ = '\n';
    }
  }
}

}  // namespace tqm::util
