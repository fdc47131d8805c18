/*
 * Collects written bytes in a DbyteArray and grows it by copying into a larger array. size counts
 * the bytes written and capacity is the array's length. toByteArray copies only the written bytes,
 * and toString parses them as one string record through DDataInputStream.
 */
#include "common/io/DByteArrayOutputStream.h"

#include <cstring>

#include "common/io/DByteArrayInputStream.h"
#include "common/io/DDataInputStream.h"

namespace tqm::io {

using lang::DExceptionCode::IndexOutOfBounds;
using lang::DExceptionCode::NullPointer;
using lang::throwException;

namespace {

constexpr const char16_t* kByteArrayOutputStreamSource =
    u"..\\..\\src\\common\\io\\DByteArrayOutputStream";
constexpr int32_t kGrowth = 64;

}  // namespace

DByteArrayOutputStream::DByteArrayOutputStream() : m_buffer(new DbyteArray(kGrowth)) {}

void DByteArrayOutputStream::growTo(int32_t newCapacity) {
  DPtr<DbyteArray> bigger = new DbyteArray(newCapacity);
  if (m_count > 0) std::memcpy(bigger->data, m_buffer->data, m_count);
  m_buffer = std::move(bigger);
}

void DByteArrayOutputStream::write(DPtr<DbyteArray> b, int32_t off, int32_t len) {
  if (!b) throwException(NullPointer, kByteArrayOutputStreamSource, 40);
  // The bounds are checked in 64 bits, so off + len cannot wrap past INT32_MAX.
  if (off < 0 || len < 0 || int64_t{off} + len > b->length)
    throwException(IndexOutOfBounds, kByteArrayOutputStreamSource, 42);
  if (len == 0) return;
  // Growth leaves 64 spare bytes beyond the need: with 60 bytes written into 64, writing 10 more
  // grows the array to 134.
  if (len > capacity() - m_count) growTo(m_count + len + kGrowth);
  std::memcpy(m_buffer->data + m_count, b->data + off, len);
  m_count += len;
}

void DByteArrayOutputStream::write(int32_t v) {
  // After close the capacity is 0, so the next byte first makes a fresh 64-byte array.
  if (m_count >= capacity()) growTo(capacity() + kGrowth);
  m_buffer->data[m_count++] = static_cast<int8_t>(v);
}

void DByteArrayOutputStream::close() {
  m_buffer.release();
  // Zeroing the count also means growTo copies nothing from the released buffer.
  m_count = 0;
}

DPtr<DbyteArray> DByteArrayOutputStream::toByteArray() const {
  DPtr<DbyteArray> copy = new DbyteArray(m_count);
  if (m_count > 0) std::memcpy(copy->data, m_buffer->data, m_count);
  return copy;
}

DPtr<DString> DByteArrayOutputStream::toString() {
  // Throws EOF when fewer than two bytes were written or the bytes are shorter than their own
  // length prefix.
  DPtr<DDataInputStream> in = new DDataInputStream(new DByteArrayInputStream(toByteArray()));
  return in->readUTF();
}

}  // namespace tqm::io
