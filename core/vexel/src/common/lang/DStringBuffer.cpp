/*
 * DStringBuffer is a growable UTF-16 buffer that appends into a zero-filled array and doubles it
 * when full. appendUnits and setLength both go through ensureCapacity, always asking for one unit
 * more than the text needs, so a zero unit follows the text. Index access is bounds-checked by
 * checkIndex, and toString copies the current units into a new DString.
 */
#include "common/lang/DStringBuffer.h"

#include <algorithm>
#include <limits>
#include <new>

#include "common/lang/DExceptionBase.h"
#include "common/lang/DString.h"

namespace tqm::lang {

namespace {

constexpr const char16_t* kStringBufferSource = u"..\\..\\src\\common\\lang\\DStringBuffer";

void checkIndex(int32_t index, int32_t length, int32_t belowZeroLine, int32_t pastEndLine) {
  if (index < 0)
    throwException(DExceptionCode::StringIndexOutOfBounds, kStringBufferSource, belowZeroLine);
  if (index >= length)
    throwException(DExceptionCode::StringIndexOutOfBounds, kStringBufferSource, pastEndLine);
}

}  // namespace

DStringBuffer::DStringBuffer() : DStringBuffer(15) {}

// The trailing () zero-fills the array; this sets up the invariant that every unit past the length
// is zero.
DStringBuffer::DStringBuffer(int32_t reserve)
    : m_capacity(std::max(reserve, 0) + 1), m_units(new char16_t[m_capacity]()) {}

DStringBuffer::DStringBuffer(DPtr<DString> text) : DStringBuffer(text->length()) {
  appendUnits(text->view());
}

DStringBuffer::~DStringBuffer() { delete[] m_units; }

DPtr<DStringBuffer> DStringBuffer::append(DPtr<DString> text) {
  appendUnits(text ? text->view() : u"null");
  return this;
}

DPtr<DStringBuffer> DStringBuffer::append(char16_t unit) {
  appendUnits({&unit, 1});
  return this;
}

void DStringBuffer::setLength(int32_t length) {
  if (length < 0) throwException(DExceptionCode::StringIndexOutOfBounds, kStringBufferSource, 96);
  ensureCapacity(int64_t{length} + 1);
  // Units that are cut off are zeroed, so a later longer setLength exposes zeros rather than old
  // text.
  if (length < m_length) std::fill(m_units + length, m_units + m_length, u'\0');
  m_length = length;
}

void DStringBuffer::setCharAt(int32_t index, char16_t unit) {
  checkIndex(index, m_length, 105, 106);
  m_units[index] = unit;
}

char16_t DStringBuffer::charAt(int32_t index) const {
  checkIndex(index, m_length, 111, 112);
  return m_units[index];
}

// The string gets its own copy of the units, so changing the buffer afterwards does not affect it.
DPtr<DString> DStringBuffer::toString() { return new DString(m_units, m_length); }

void DStringBuffer::appendUnits(std::u16string_view units) {
  ensureCapacity(int64_t{m_length} + static_cast<int64_t>(units.size()) + 1);
  units.copy(m_units + m_length, units.size());
  m_length += static_cast<int32_t>(units.size());
}

// The need is computed in 64 bits so that a length near the int32 limit cannot wrap; a
// capacity beyond it is an allocation failure.
void DStringBuffer::ensureCapacity(int64_t needed) {
  if (needed <= m_capacity) return;
  if (needed > std::numeric_limits<int32_t>::max()) throw std::bad_alloc();
  // Capacity at least doubles. For example, at capacity 16 and length 10, appending 20 units needs
  // 31, so the new capacity is max(31, 32) = 32.
  const auto capacity = static_cast<int32_t>(
      std::min<int64_t>(std::max<int64_t>(needed, 2 * int64_t{m_capacity}),
                        std::numeric_limits<int32_t>::max()));
  char16_t* units = new char16_t[capacity]();
  std::copy_n(m_units, m_length, units);
  delete[] m_units;
  m_units = units;
  m_capacity = capacity;
}

}  // namespace tqm::lang
