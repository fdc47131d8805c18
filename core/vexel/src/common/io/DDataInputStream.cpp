/*
 * Decodes fixed-width integers and string records from the wrapped stream one byte at a time.
 * Every integer reader goes through readBigEndian, the little-endian readers reverse its bytes,
 * and signed results come from casting to a narrower signed type. readUTF reads a 16-bit length
 * and then exactly that many bytes through readFully.
 */
#include "common/io/DDataInputStream.h"

namespace tqm::io {

using lang::DExceptionCode::EOF_;
using lang::throwException;

namespace {

constexpr const char16_t* kDataInputStreamSource = u"..\\..\\src\\common\\io\\DDataInputStream";

}  // namespace

uint32_t DDataInputStream::readBigEndian(int count) {
  uint32_t value = 0;
  bool ended = false;
  for (int i = 0; i < count; ++i) {
    int32_t byte = m_in->read();
    // A -1 from read would add 0xFF through the cast, but the flag makes the call throw, so that
    // value never escapes.
    ended |= byte < 0;
    value = value << 8 | static_cast<uint8_t>(byte);
  }
  if (ended) throwException(EOF_, kDataInputStreamSource, 38);
  return value;
}

uint32_t DDataInputStream::readLittleEndian(int count) {
  uint32_t bigEndian = readBigEndian(count);
  uint32_t value = 0;
  // Reverses the low count bytes: bytes 34 12 read as 0x3412 and come out as 0x1234.
  for (int i = 0; i < count; ++i, bigEndian >>= 8) value = value << 8 | (bigEndian & 0xFF);
  return value;
}

bool DDataInputStream::readBoolean() { return readBigEndian(1) != 0; }

// The sign comes from the int8_t cast, so byte 0xFF gives -1.
int32_t DDataInputStream::readByte() { return static_cast<int8_t>(readBigEndian(1)); }

int32_t DDataInputStream::readUnsignedShort() { return static_cast<int32_t>(readBigEndian(2)); }

int32_t DDataInputStream::readInt() { return static_cast<int32_t>(readBigEndian(4)); }

// Through int16_t, bytes FE FF give 0xFFFE and so -2.
int32_t DDataInputStream::readShortLE() { return static_cast<int16_t>(readLittleEndian(2)); }

int32_t DDataInputStream::readUnsignedShortLE() { return static_cast<int32_t>(readLittleEndian(2)); }

int32_t DDataInputStream::readIntLE() { return static_cast<int32_t>(readLittleEndian(4)); }

// Returns all 32 bits unsigned, so bytes FF FF FF FF give 4294967295, not -1.
uint32_t DDataInputStream::readUnsignedIntLE() { return readLittleEndian(4); }

int32_t DDataInputStream::readFully(DPtr<DbyteArray> b, int32_t off, int32_t len) {
  for (int32_t done = 0; done < len;) {
    int32_t got = m_in->read(b, off + done, len - done);
    // A stream that delivers nothing while bytes are still owed has ended.
    if (got <= 0) throwException(EOF_, kDataInputStreamSource, 84);
    done += got;
  }
  return len;
}

DPtr<DString> DDataInputStream::readUTF() {
  // A length of 0 gives an empty string without reading any further.
  const int32_t length = readUnsignedShort();
  DPtr<DbyteArray> bytes = new DbyteArray(length);
  readFully(bytes, 0, length);
  return DString::fromUTF8(std::move(bytes));
}

DPtr<DString> DDataInputStream::readUTF(DPtr<DInputStream> in) {
  DPtr<DDataInputStream> data = new DDataInputStream(std::move(in));
  return data->readUTF();
}

}  // namespace tqm::io
