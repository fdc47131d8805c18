/*
 * Formats a 32-bit number into a fixed inline buffer of 12 units, filling it from the end. The
 * view starts at m_begin.
 */
#include "common/lang/NumberText.h"

namespace tqm::lang::detail {

namespace {

uint32_t magnitudeOf(int32_t value) {
  // The unsigned negation gives the magnitude even for INT32_MIN: 2147483648, which is ten digits,
  // so with the sign it is eleven units and fits.
  return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

}  // namespace

NumberText NumberText::digits(uint32_t magnitude, uint32_t radix, bool negative) {
  NumberText text;
  // The do-while writes at least one digit, so 0 gives "0"; signedHex(-255) gives "-ff".
  do {
    text.m_units[--text.m_begin] = u"0123456789abcdef"[magnitude % radix];
    magnitude /= radix;
  } while (magnitude);
  if (negative) text.m_units[--text.m_begin] = u'-';
  return text;
}

NumberText NumberText::decimal(int32_t value) { return digits(magnitudeOf(value), 10, value < 0); }

NumberText NumberText::hex(uint32_t value) { return digits(value, 16, false); }

NumberText NumberText::signedHex(int32_t value) {
  return digits(magnitudeOf(value), 16, value < 0);
}

}  // namespace tqm::lang::detail
