/*
 * Reads an HTTP body from two sources in turn: first the cyclic buffer of bytes that arrived with
 * the headers, then the socket stream. pendingBytes drops the buffer as soon as it is empty, so
 * each read checks it first and falls through to the source once it is gone.
 */
#include "common/microedition/io/DHttpInputStream.h"

#include "common/microedition/io/HttpResponse.h"

namespace tqm::io {

using lang::DExceptionCode::IndexOutOfBounds;
using lang::DExceptionCode::NullPointer;
using lang::throwException;

util::DCyclicBuf* DHttpInputStream::pendingBytes() {
  if (m_pending && m_pending->getCount() == 0) m_pending = nullptr;
  return m_pending.get();
}

int32_t DHttpInputStream::available() {
  util::DCyclicBuf* pending = pendingBytes();
  return (pending ? pending->getCount() : 0) + m_source->available();
}

int32_t DHttpInputStream::read(int8_t* buffer, int32_t len) {
  if (!buffer) throwException(NullPointer, kHttpSource, 98);
  if (len < 0) throwException(IndexOutOfBounds, kHttpSource, 101);
  if (len == 0) return 0;
  int32_t taken = 0;
  // A negative count from the buffer counts as nothing taken.
  if (util::DCyclicBuf* pending = pendingBytes()) taken = std::max(pending->read(buffer, len), 0);
  // Called again so that a buffer this read just drained is released.
  pendingBytes();
  if (taken == len) return taken;
  int32_t more = m_source->read(buffer + taken, len - taken);
  // Example: 3 bytes were pending and the source is at its end, so 3 is returned. Nothing from
  // either source gives -1.
  if (more < 0) return taken > 0 ? taken : -1;
  // A source read of 0 with nothing pending is also reported as -1.
  return taken + more > 0 ? taken + more : -1;
}

int32_t DHttpInputStream::read(DPtr<DbyteArray> b, int32_t off, int32_t len) {
  if (!b) throwException(NullPointer, kHttpSource, 87);
  // The sum is computed in 64 bits so that off + len cannot overflow.
  if (off < 0 || len < 0 || int64_t{off} + len > b->length)
    throwException(IndexOutOfBounds, kHttpSource, 90);
  return read(b->data + off, len);
}

int32_t DHttpInputStream::read() {
  if (util::DCyclicBuf* pending = pendingBytes()) {
    int32_t byte = pending->readByte();
    pendingBytes();
    return byte;
  }
  return m_source->read();
}

void DHttpInputStream::close() {
  // Only drops references. The socket's stream itself stays open.
  m_source = nullptr;
  m_pending = nullptr;
}

}  // namespace tqm::io
