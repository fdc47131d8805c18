/*
 * Formats integers as decimal, signed hex or unsigned hex text, and parses text back in a radix.
 * Each parse failure throws DNumberFormatException with its own fixed line number in the debug
 * line. Formatting goes through NumberText into a new DString. Parsing works on units, so parseInt
 * itself only checks the string for null.
 */
#include "common/lang/DInteger.h"

#include <limits>

#include "common/lang/DExceptionBase.h"
#include "common/lang/DString.h"
#include "common/lang/NumberText.h"

namespace tqm::lang {

namespace {

[[noreturn]] void throwNumberFormat(int32_t line) {
  throwException(DExceptionCode::NumberFormat, u"..\\..\\src\\common\\lang\\DInteger", line);
}

DPtr<DString> stringOf(const detail::NumberText& text) {
  return detail::newJoinedString(text.view(), {});
}

}  // namespace

DPtr<DString> DInteger::toString() { return toString(m_value); }

bool DInteger::equals(DObject* other) {
  auto* integer = dynamic_cast<DInteger*>(other);
  return integer && integer->m_value == m_value;
}

DPtr<DString> DInteger::toString(int32_t value) {
  return stringOf(detail::NumberText::decimal(value));
}

DPtr<DString> DInteger::toString(int32_t value, int32_t) {
  return stringOf(detail::NumberText::signedHex(value));
}

DPtr<DString> DInteger::toHexString(int32_t value) {
  return stringOf(detail::NumberText::hex(static_cast<uint32_t>(value)));
}

int32_t DInteger::parseInt(DPtr<DString> text) {
  if (!text) throwNumberFormat(102);
  return parseIntUnits(text->view());
}

int32_t DInteger::parseInt(DPtr<DString> text, int32_t radix) {
  if (!text) throwNumberFormat(119);
  return parseIntUnits(text->view(), radix);
}

int32_t DInteger::parseIntUnits(std::u16string_view units) {
  // A unit is needed after the prefix: "0x" alone is parsed as decimal and fails at the 'x', while
  // "0x-1" parses in radix 16 to -1.
  if (units.size() >= 3 && units.starts_with(u"0x")) return parseIntUnits(units.substr(2), 16);
  return parseIntUnits(units, 10);
}

// Accumulates negatively, so that -2147483648 parses without overflow.
int32_t DInteger::parseIntUnits(std::u16string_view units, int32_t radix) {
  if (radix < 2 || radix > 36) throwNumberFormat(119);
  if (units.empty()) throwNumberFormat(178);
  const bool negative = units[0] == u'-';
  const int32_t limit =
      negative ? std::numeric_limits<int32_t>::min() : -std::numeric_limits<int32_t>::max();
  // Before each multiply, a result below multmin would overflow. After it, a result below limit +
  // d would pass the limit. Decimal "2147483648" reaches -2147483640 after the last multiply,
  // which is below limit + 8 = -2147483639, so it throws at 171. For "-2147483648", limit + 8 is
  // -2147483640, so it passes.
  const int32_t multmin = limit / radix;
  size_t i = negative ? 1 : 0;
  int32_t result = 0;
  if (i < units.size()) {
    int32_t d = digit(units[i++], radix);
    if (d < 0) throwNumberFormat(149);
    result = -d;
    while (i < units.size()) {
      d = digit(units[i++], radix);
      if (d < 0) throwNumberFormat(162);
      if (result < multmin) throwNumberFormat(166);
      result *= radix;
      if (result < limit + d) throwNumberFormat(171);
      result -= d;
    }
  }
  if (!negative) return -result;
  // A lone "-" skips the digit loop with result 0 and is rejected here instead of returning 0.
  if (units.size() < 2) throwNumberFormat(189);
  return result;
}

DPtr<DInteger> DInteger::valueOf(DPtr<DString> text) {
  return new DInteger(text ? parseInt(std::move(text)) : 0);
}

int32_t DInteger::digit(char16_t unit, int32_t radix) {
  int32_t value = -1;
  if (unit >= u'0' && unit <= u'9')
    value = unit - u'0';
  else if (unit >= u'a' && unit <= u'z')
    value = unit - u'a' + 10;
  else if (unit >= u'A' && unit <= u'Z')
    value = unit - u'A' + 10;
  // A letter past the radix, such as 'g' in radix 16, gives 16, which is not below 16, so -1 is
  // returned.
  return value < radix ? value : -1;
}

}  // namespace tqm::lang
