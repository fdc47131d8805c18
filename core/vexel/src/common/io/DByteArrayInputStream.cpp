#include "common/io/DByteArrayInputStream.h"

#include <algorithm>
#include <cstring>

namespace tqm::io {

using lang::DExceptionCode::IndexOutOfBounds;
using lang::DExceptionCode::NullPointer;
using lang::throwException;

namespace {

constexpr const char16_t* kSource = u"..\\..\\src\\common\\io\\DByteArrayInputStream";

}  // namespace

DByteArrayInputStream::DByteArrayInputStream(DPtr<DbyteArray> bytes)
    : m_array(std::move(bytes)),
      m_count(std::max(m_array->length, 0)),
      m_data(m_array->data) {}

int32_t DByteArrayInputStream::read() {
  if (m_pos >= m_count) return -1;
  return static_cast<uint8_t>(m_data[m_pos++]);
}

int32_t DByteArrayInputStream::read(int8_t* buffer, int32_t len) {
  if (!buffer) throwException(NullPointer, kSource, 47);
  if (len < 0) throwException(IndexOutOfBounds, kSource, 49);
  if (len == 0) return 0;
  if (m_pos >= m_count) return -1;
  const int32_t n = std::min(len, m_count - m_pos);
  std::memcpy(buffer, m_data + m_pos, n);
  m_pos += n;
  return n;
}

int32_t DByteArrayInputStream::read(DPtr<DbyteArray> b, int32_t off, int32_t len) {
  if (!b) throwException(NullPointer, kSource, 64);
  if (off < 0 || len < 0 || int64_t{off} + len > b->length)
    throwException(IndexOutOfBounds, kSource, 66);
  return len == 0 ? 0 : read(b->data + off, len);
}

void DByteArrayInputStream::close() {
  m_array.release();
  m_count = 0;
  m_pos = 0;
  m_data = nullptr;
}

int64_t DByteArrayInputStream::skip(int64_t n) {
  const int64_t moved = std::clamp<int64_t>(n, -int64_t{m_pos}, m_count - m_pos);
  m_pos += static_cast<int32_t>(moved);
  return moved;
}

DPtr<DString> DByteArrayInputStream::getName() { return u""; }

}  // namespace tqm::io
