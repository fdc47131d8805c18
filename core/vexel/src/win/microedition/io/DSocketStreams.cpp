/*
 * Streams that forward to their socket connection. close() drops the stream's reference to the
 * connection; after that, reads check their arguments and report end of stream, and writes throw
 * DIOException.
 */
#include "win/microedition/io/DSocketStreams.h"

namespace tqm::io {

using lang::DExceptionCode::IndexOutOfBounds;
using lang::DExceptionCode::IO;
using lang::DExceptionCode::NullPointer;
using lang::throwException;

int32_t DSocketInputStream::available() {
  return m_connection ? m_connection->available() : 0;
}

int32_t DSocketInputStream::read(int8_t* buffer, int32_t len) {
  if (!m_connection) {
    if (!buffer) throwException(NullPointer, kSocketSource, 194);
    if (len < 0) throwException(IndexOutOfBounds, kSocketSource, 197);
    return len == 0 ? 0 : -1;
  }
  return m_connection->read(buffer, len);
}

int32_t DSocketInputStream::read(DPtr<DbyteArray> b, int32_t off, int32_t len) {
  if (!b) throwException(NullPointer, kSocketSource, 183);
  // off + len is summed in 64 bits, so a large pair cannot wrap below the array length.
  if (off < 0 || len < 0 || int64_t{off} + len > b->length)
    throwException(IndexOutOfBounds, kSocketSource, 186);
  return read(b->data + off, len);
}

int32_t DSocketInputStream::read() {
  // Checks for a buffered byte first, so a read with nothing buffered gives -1 at once.
  if (available() <= 0) return -1;
  int8_t byte;
  // The byte comes back as 0 to 255, which keeps -1 for the end; a byte of -1 reads as 255.
  return read(&byte, 1) == 1 ? static_cast<uint8_t>(byte) : -1;
}

DPtr<DString> DSocketInputStream::getName() {
  return m_connection ? m_connection->getUrl() : nullptr;
}

void DSocketOutputStream::write(DPtr<DbyteArray> b, int32_t off, int32_t len) {
  if (!b) throwException(NullPointer, kSocketSource, 183);
  if (off < 0 || off > b->length || len < 0) throwException(IndexOutOfBounds, kSocketSource, 186);
  // Example: a 10-byte array with off 8 and len 5 writes 2 bytes.
  write(b->data + off, std::min(len, b->length - off));
}

void DSocketOutputStream::write(DPtr<DbyteArray> b) {
  if (!b) throwException(NullPointer, kSocketSource, 183);
  write(b->data, b->length);
}

void DSocketOutputStream::write(int32_t v) {
  // Only the low 8 bits of v are sent.
  int8_t byte = static_cast<int8_t>(v);
  write(&byte, 1);
}

void DSocketOutputStream::write(const int8_t* buffer, int32_t length) {
  if (!m_connection) throwException(IO, kSocketSource, 298);
  m_connection->write(buffer, length);
}

}  // namespace tqm::io
