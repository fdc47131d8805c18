/*
 * Encodes integers and string records onto the wrapped stream one byte at a time through
 * write(int32_t), which keeps only the low 8 bits of each value.
 */
#include "common/io/DDataOutputStream.h"

namespace tqm::io {

using lang::DExceptionCode::UTFDataFormat;
using lang::throwException;

namespace {

constexpr const char16_t* kDataOutputStreamSource = u"..\\..\\src\\common\\io\\DDataOutputStream";
constexpr int32_t kLongestRecord = 0xFFFF;

}  // namespace

void DDataOutputStream::writeInt(int32_t v) {
  // Example: 0x12345678 is written as 12, 34, 56, 78.
  for (int shift = 24; shift >= 0; shift -= 8) write(v >> shift);
}

void DDataOutputStream::writeUTF(DPtr<DString> s) {
  DPtr<DbyteArray> bytes = s->toUTF8();
  // The length is checked before any byte is written, so a string that is too long leaves the
  // stream unchanged.
  if (bytes->length > kLongestRecord) throwException(UTFDataFormat, kDataOutputStreamSource, 71);
  write(bytes->length >> 8);
  write(bytes->length);
  write(std::move(bytes));
}

}  // namespace tqm::io
