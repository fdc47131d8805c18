#pragma once
// The text of a 32-bit number, built without allocation.
#include <cstdint>
#include <string_view>

namespace tqm::lang::detail {

class NumberText {
 public:
  // "-" for negatives, no leading zeros.
  static NumberText decimal(int32_t value);
  // The value as unsigned 32 bits, lower-case, no leading zeros.
  static NumberText hex(uint32_t value);
  // "-" and the lower-case hexadecimal magnitude for negatives.
  static NumberText signedHex(int32_t value);

  std::u16string_view view() const { return {m_units + m_begin, sizeof m_units / 2 - m_begin}; }

 private:
  static NumberText digits(uint32_t magnitude, uint32_t radix, bool negative);

  char16_t m_units[12];
  size_t m_begin = sizeof m_units / 2;
};

}  // namespace tqm::lang::detail
