#include "common/io/EntryBuffer.h"

#include <algorithm>
#include <cstring>

namespace tqm::io::detail {

namespace {

constexpr int32_t kFirstRoom = 64 * 1024;

[[noreturn]] void failEntry(int32_t line) {
  lang::throwException(lang::DExceptionCode::IO, u"..\\..\\src\\common\\io\\EntryBuffer", line);
}

}  // namespace

std::span<int8_t> EntryBuffer::room() {
  if (m_size == m_declared) return {&m_spare, 1};
  if (m_size == static_cast<int32_t>(m_bytes.size())) {
    // Doubling keeps the copies few; the cap keeps the room within the declared size.
    const int64_t grown = std::max<int64_t>(kFirstRoom, int64_t{m_size} * 2);
    m_bytes.resize(static_cast<size_t>(std::min<int64_t>(grown, m_declared)));
  }
  return std::span<int8_t>(m_bytes).subspan(static_cast<size_t>(m_size));
}

void EntryBuffer::commit(int32_t count) {
  if (count > 0 && m_size == m_declared) failEntry(__LINE__);
  m_size += count;
}

lang::DPtr<lang::DbyteArray> EntryBuffer::take() {
  if (m_size != m_declared) failEntry(__LINE__);
  lang::DPtr<lang::DbyteArray> bytes = new lang::DbyteArray(m_size);
  if (m_size > 0) std::memcpy(bytes->data, m_bytes.data(), static_cast<size_t>(m_size));
  return bytes;
}

}  // namespace tqm::io::detail
