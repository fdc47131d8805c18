/*
 * Builds the array reads on top of the single-byte read: the DbyteArray forms check their
 * arguments and forward to the plain-buffer read, which by default loops read().
 */
#include "common/io/DInputStream.h"

namespace tqm::io {

using lang::DExceptionCode::IndexOutOfBounds;
using lang::DExceptionCode::NullPointer;
using lang::throwException;

namespace {

constexpr const char16_t* kInputStreamSource = u"..\\..\\src\\common\\io\\DInputStream";

}  // namespace

void DInputStream::checkReadArguments(const int8_t* buffer, int32_t len) {
  if (!buffer) throwException(NullPointer, kInputStreamSource, 24);
  if (len < 0) throwException(IndexOutOfBounds, kInputStreamSource, 26);
}

int32_t DInputStream::read(int8_t* buffer, int32_t len) {
  checkReadArguments(buffer, len);
  // With len 0 the loop never runs and the call returns 0.
  for (int32_t count = 0; count < len; ++count) {
    int32_t byte = read();
    // If the end comes after some bytes, the partial count is returned; if it comes before any,
    // the result is -1.
    if (byte < 0) return count == 0 ? -1 : count;
    buffer[count] = static_cast<int8_t>(byte);
  }
  return len;
}

int32_t DInputStream::read(DPtr<DbyteArray> b, int32_t off, int32_t len) {
  if (!b) throwException(NullPointer, kInputStreamSource, 44);
  // The bounds are checked in 64 bits so off + len cannot overflow.
  if (off < 0 || len < 0 || int64_t{off} + len > b->length)
    throwException(IndexOutOfBounds, kInputStreamSource, 46);
  // A zero-length request returns 0 without reading, even at the end of the stream.
  return len == 0 ? 0 : read(b->data + off, len);
}

int32_t DInputStream::read(DPtr<DbyteArray> b) {
  if (!b) throwException(NullPointer, kInputStreamSource, 55);
  return read(b, 0, b->length);
}

}  // namespace tqm::io
