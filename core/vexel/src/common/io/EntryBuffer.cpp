#include "common/io/EntryBuffer.h"

#include <algorithm>
#include <utility>

namespace tqm::io::detail {

namespace {

constexpr int32_t kFirstRoom = 64 * 1024;

[[noreturn]] void failEntry(int32_t line) {
  lang::throwException(lang::DExceptionCode::IO, u"..\\..\\src\\common\\io\\EntryBuffer", line);
}

}  // namespace

std::span<int8_t> EntryBuffer::room() {
  if (m_size == m_declared) return {&m_spare, 1};
  if (!m_bytes && m_size == m_stagedRoom) grow();
  if (m_bytes) return {m_bytes->data + m_size, static_cast<size_t>(m_declared - m_size)};
  return {m_staged.get() + m_size, static_cast<size_t>(m_stagedRoom - m_size)};
}

void EntryBuffer::grow() {
  // Doubling keeps the copies few. The entry's array is left unfilled: take() hands it out only
  // once every byte of it has been written.
  const int64_t wanted = std::max({int64_t{kFirstRoom}, int64_t{m_size} * 2, m_backed});
  if (wanted >= m_declared) {
    m_bytes = new lang::DbyteArray(m_declared, lang::DbyteArray::Unfilled{});
    std::copy_n(m_staged.get(), m_size, m_bytes->data);
    m_staged.reset();
    return;
  }
  std::unique_ptr<int8_t[]> staged(new int8_t[static_cast<size_t>(wanted)]);
  std::copy_n(m_staged.get(), m_size, staged.get());
  m_staged = std::move(staged);
  m_stagedRoom = static_cast<int32_t>(wanted);
}

void EntryBuffer::commit(int32_t count) {
  if (count > 0 && m_size == m_declared) failEntry(__LINE__);
  m_size += count;
}

lang::DPtr<lang::DbyteArray> EntryBuffer::take() {
  if (m_size != m_declared) failEntry(__LINE__);
  // Without an array nothing was written: the entry is empty.
  if (!m_bytes) m_bytes = new lang::DbyteArray(m_size);
  return m_bytes;
}

}  // namespace tqm::io::detail
