/*
 * Runs a ring buffer over a fixed byte array. m_readIndex marks the oldest byte and m_writeIndex
 * the next free one; m_count tells a full buffer from an empty one when the two indices meet.
 * Copies split in two at the end of storage. The in-place region stays locked from getWriteRegion
 * until commitWrite, and grow straightens the held bytes to the start of new storage.
 */
#include "common/util/DCyclicBuf.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace tqm::util {

using lang::DbyteArray;
using lang::DPtr;

// A negative size gives an empty buffer.
DCyclicBuf::DCyclicBuf(int32_t size) : m_buffer(new DbyteArray(std::max(size, 0))) {}

int32_t DCyclicBuf::writeRun() const {
  // When the read index lies ahead, the free space ends there; otherwise it runs to the end of
  // storage, and the wrapped part at the start waits for the next region.
  return m_readIndex > m_writeIndex ? m_readIndex - m_writeIndex : getCapacity() - m_writeIndex;
}

int32_t DCyclicBuf::read(int8_t* dst, int32_t length) {
  if (m_locked) return -1;
  int32_t taken = std::clamp(length, 0, m_count);
  if (taken == 0) return 0;
  // Copies in two pieces across the wrap: with capacity 8, read index 6 and 4 bytes taken, bytes 6
  // and 7, then 0 and 1.
  int32_t first = std::min(taken, getCapacity() - m_readIndex);
  std::memcpy(dst, m_buffer->data + m_readIndex, static_cast<size_t>(first));
  std::memcpy(dst + first, m_buffer->data, static_cast<size_t>(taken - first));
  // taken is above 0 here, so the capacity is too and the modulo is defined.
  m_readIndex = (m_readIndex + taken) % getCapacity();
  m_count -= taken;
  return taken;
}

int32_t DCyclicBuf::readByte() {
  if (m_count == 0) return -1;
  int8_t byte;
  if (read(&byte, 1) != 1) return -1;
  return static_cast<uint8_t>(byte);
}

int32_t DCyclicBuf::write(const int8_t* src, int32_t length) {
  if (m_locked) return -1;
  int32_t taken = std::clamp(length, 0, getFree());
  if (taken == 0) return 0;
  int32_t first = std::min(taken, getCapacity() - m_writeIndex);
  std::memcpy(m_buffer->data + m_writeIndex, src, static_cast<size_t>(first));
  std::memcpy(m_buffer->data, src + first, static_cast<size_t>(taken - first));
  m_writeIndex = (m_writeIndex + taken) % getCapacity();
  m_count += taken;
  return taken;
}

DCyclicBuf::Region DCyclicBuf::getWriteRegion() {
  if (m_locked || m_count == getCapacity()) return {nullptr, 0};
  m_locked = true;
  return {m_buffer->data + m_writeIndex, writeRun()};
}

void DCyclicBuf::commitWrite(int32_t written) {
  if (!m_locked) return;
  m_locked = false;
  if (written < 1) return;
  // Capped at the run handed out, so an overlong count cannot claim bytes past the region.
  int32_t taken = std::min(written, writeRun());
  m_writeIndex = (m_writeIndex + taken) % getCapacity();
  m_count += taken;
}

int32_t DCyclicBuf::grow(int32_t extra) {
  if (m_locked) return -1;
  int64_t wanted = std::max<int64_t>(int64_t{getCapacity()} + std::max(extra, 0), m_count);
  // Too large a capacity leaves the buffer as it is and reports the current capacity; a failed
  // allocation below does the same.
  if (wanted > INT32_MAX) return getCapacity();
  auto capacity = static_cast<int32_t>(wanted);
  DPtr<DbyteArray> larger;
  try {
    larger = new DbyteArray(capacity);
  } catch (const std::bad_alloc&) {
    return getCapacity();
  }
  int32_t held = m_count;
  // Reads every held byte into the new storage from index 0, which empties the count; the lines
  // after restore it.
  read(larger->data, held);
  m_buffer = larger;
  m_readIndex = 0;
  m_count = held;
  // When the held bytes fill the new storage exactly, the write position wraps to 0; the test
  // keeps a zero capacity out of the modulo.
  m_writeIndex = capacity == 0 ? 0 : held % capacity;
  return capacity;
}

bool DCyclicBuf::clear() {
  if (m_locked) return false;
  m_readIndex = m_writeIndex = m_count = 0;
  return true;
}

int32_t DCyclicBuf::findLineFeed() const {
  for (int32_t i = 0; i < m_count; ++i) {
    int32_t at = (m_readIndex + i) % getCapacity();
    // A storage index, not an offset from the read position.
    if (m_buffer->data[at] == '\n') return at;
  }
  return -1;
}

}  // namespace tqm::util
