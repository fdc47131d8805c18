#pragma once
// Wide text as narrow text for test messages; units outside ASCII show as '?'.
#include <string>
#include <string_view>

inline std::string narrow(std::u16string_view text) {
  std::string out;
  for (char16_t unit : text) out += static_cast<char>(unit < 0x80 ? unit : '?');
  return out;
}
