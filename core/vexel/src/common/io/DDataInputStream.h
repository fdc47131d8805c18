#pragma once
// Reads typed values from a wrapped stream: big-endian, with little-endian readers for zip
// archives. A value cut short by the end of the data throws DEOFException.
#include "common/io/DInputStream.h"

namespace tqm::io {

class DDataInputStream : public DInputStream {
 public:
  explicit DDataInputStream(DPtr<DInputStream> in) : m_in(std::move(in)) {}

  int32_t available() override { return m_in->available(); }
  int32_t read(int8_t* buffer, int32_t len) override { return m_in->read(buffer, len); }
  int32_t read(DPtr<DbyteArray> b, int32_t off, int32_t len) override {
    return m_in->read(std::move(b), off, len);
  }
  int32_t read(DPtr<DbyteArray> b) override { return m_in->read(std::move(b)); }
  int32_t read() override { return m_in->read(); }
  void close() override { m_in->close(); }
  void reset() override { m_in->reset(); }
  int64_t skip(int64_t n) override { return m_in->skip(n); }
  int64_t getPosition() override { return m_in->getPosition(); }
  int8_t* getData() override { return m_in->getData(); }
  int32_t getLength() override { return m_in->getLength(); }
  DPtr<DString> getName() override { return m_in->getName(); }

  bool readBoolean();
  int32_t readByte();
  int32_t readUnsignedShort();
  int32_t readInt();
  int32_t readShortLE();
  int32_t readUnsignedShortLE();
  int32_t readIntLE();
  uint32_t readUnsignedIntLE();
  // Fills b[off..off+len) or throws DEOFException; returns len.
  int32_t readFully(DPtr<DbyteArray> b, int32_t off, int32_t len);
  // A string record: an unsigned 16-bit big-endian byte count, then modified UTF-8.
  DPtr<DString> readUTF();
  static DPtr<DString> readUTF(DPtr<DInputStream> in);

 private:
  // The next `count` bytes (at most 4), first read first; all are read before the end throws.
  uint32_t readBigEndian(int count);
  uint32_t readLittleEndian(int count);

  DPtr<DInputStream> m_in;
};

}  // namespace tqm::io
