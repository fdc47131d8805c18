/*
 * Wraps a stream that only this object uses, so skip and reset move only a logical position.
 * readThrough brings the real stream there just before a read: forward by skipping the gap,
 * backward by reset and skip. Reads smaller than 16 KiB are served from one cached block that
 * remembers the logical position it was filled at; larger reads outside the block go straight to
 * the stream.
 */
#include "common/io/BufferedSource.h"

#include <algorithm>
#include <cstring>

namespace tqm::io {

namespace {

// Large enough for a few directory records and small entries, small enough to copy quickly.
constexpr int32_t kBlockSize = 16 * 1024;

}  // namespace

BufferedSource::BufferedSource(DPtr<DInputStream> exclusive)
    : m_source(std::move(exclusive)), m_block(kBlockSize) {
  // The size is available() right after a rewind, so it is the whole stream's length; a negative
  // value counts as 0.
  m_source->reset();
  m_size = std::max(m_source->available(), 0);
}

int32_t BufferedSource::readThrough(int8_t* buffer, int32_t len) {
  if (m_position != m_sourcePosition) {
    if (m_position > m_sourcePosition) {
      m_sourcePosition += m_source->skip(m_position - m_sourcePosition);
    } else {
      m_source->reset();
      m_sourcePosition = m_source->skip(m_position);
    }
    // A skip that falls short reports -1, which read passes on as the end of the data.
    if (m_sourcePosition != m_position) return -1;
  }
  const int32_t got = m_source->read(buffer, len);
  if (got > 0) m_sourcePosition += got;
  return got;
}

int32_t BufferedSource::read(int8_t* buffer, int32_t len) {
  checkReadArguments(buffer, len);
  if (len == 0) return 0;
  if (m_position >= m_size) return -1;
  // Example: a block filled at 100 with 16384 bytes serves positions 100 to 16483; a read at 16484
  // misses.
  const bool inBlock = m_position >= m_blockStart && m_position < m_blockStart + m_blockLength;
  if (!inBlock) {
    if (len >= kBlockSize) {
      const int32_t got = readThrough(buffer, len);
      if (got > 0) m_position += got;
      return got;
    }
    // The block is refilled at the logical position, so a backward skip followed by a small read
    // causes one rewind and skip on the stream.
    const int32_t got = readThrough(m_block.data(), kBlockSize);
    if (got <= 0) return -1;
    m_blockStart = m_position;
    m_blockLength = got;
  }
  // The count stops at the block's end, so a read that crosses it returns fewer bytes than asked.
  const auto count =
      static_cast<int32_t>(std::min<int64_t>(len, m_blockStart + m_blockLength - m_position));
  std::memcpy(buffer, m_block.data() + (m_position - m_blockStart), count);
  m_position += count;
  return count;
}

int32_t BufferedSource::read() {
  int8_t byte = 0;
  return read(&byte, 1) == 1 ? static_cast<uint8_t>(byte) : -1;
}

int64_t BufferedSource::skip(int64_t n) {
  // Keeps the position within 0..m_size: at position 10, skip(-50) moves -10.
  const int64_t moved = std::clamp<int64_t>(n, -m_position, m_size - m_position);
  m_position += moved;
  return moved;
}

}  // namespace tqm::io
