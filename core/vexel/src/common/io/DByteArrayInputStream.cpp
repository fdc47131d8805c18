/*
 * Reads from a byte array that it keeps referenced, tracking a position against a count fixed at
 * construction; the cached data pointer serves both the reads and getData.
 */
#include "common/io/DByteArrayInputStream.h"

#include <algorithm>
#include <cstring>

namespace tqm::io {

DByteArrayInputStream::DByteArrayInputStream(DPtr<DbyteArray> bytes)
    : m_array(std::move(bytes)),
      m_count(std::max(m_array->length, 0)),
      m_data(m_array->data) {}

int32_t DByteArrayInputStream::read() {
  if (m_pos >= m_count) return -1;
  return static_cast<uint8_t>(m_data[m_pos++]);
}

int32_t DByteArrayInputStream::read(int8_t* buffer, int32_t len) {
  checkReadArguments(buffer, len);
  if (len == 0) return 0;
  if (m_pos >= m_count) return -1;
  // A read near the end returns only what is left: at position 8 of 10 bytes, asking for 5 gives
  // 2.
  const int32_t n = std::min(len, m_count - m_pos);
  std::memcpy(buffer, m_data + m_pos, n);
  m_pos += n;
  return n;
}

void DByteArrayInputStream::close() {
  m_array.release();
  m_count = 0;
  m_pos = 0;
  m_data = nullptr;
}

int64_t DByteArrayInputStream::skip(int64_t n) {
  // Moves back only as far as the first byte and forward only to the end: at position 3, skip(-10)
  // moves and returns -3.
  const int64_t moved = std::clamp<int64_t>(n, -int64_t{m_pos}, m_count - m_pos);
  m_pos += static_cast<int32_t>(moved);
  return moved;
}

DPtr<DString> DByteArrayInputStream::getName() { return u""; }

}  // namespace tqm::io
