#pragma once
// Boxed 32-bit integer and the conversions between numbers and text.
#include <cstdint>
#include <string_view>

#include "common/lang/DObject.h"

namespace tqm::lang {

class DInteger : public DObject {
 public:
  DOBJECT_CLASS_NAME(DInteger)

  explicit DInteger(int32_t value) : m_value(value) {}

  int32_t intValue() const { return m_value; }

  DPtr<DString> toString() override;
  int32_t hashCode() override { return m_value; }
  // True only for another DInteger of the same value.
  bool equals(DObject* other) override;

  // Decimal text.
  static DPtr<DString> toString(int32_t value);
  // Signed lower-case hexadecimal whatever the radix: -255 gives "-ff".
  static DPtr<DString> toString(int32_t value, int32_t radix);
  // Unsigned lower-case hexadecimal without leading zeros.
  static DPtr<DString> toHexString(int32_t value);
  // Radix 16 after a "0x" prefix (lower-case x, at least 3 units), else radix 10.
  static int32_t parseInt(DPtr<DString> text);
  // Radix 2 to 36; an optional "-", no "+".
  static int32_t parseInt(DPtr<DString> text, int32_t radix);
  // The same two parses of units that need not be a string of their own.
  static int32_t parseIntUnits(std::u16string_view units);
  static int32_t parseIntUnits(std::u16string_view units, int32_t radix);
  // A null text gives a DInteger of 0.
  static DPtr<DInteger> valueOf(DPtr<DString> text);
  // The unit's value as a digit of `radix` ("0"-"9", "a"-"z" or "A"-"Z"), or -1.
  static int32_t digit(char16_t unit, int32_t radix);

 private:
  int32_t m_value;
};

}  // namespace tqm::lang
