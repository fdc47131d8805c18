#pragma once
// Writes bytes, big-endian 32-bit integers and string records to a wrapped stream.
#include "common/io/DOutputStream.h"
#include "common/lang/DString.h"

namespace tqm::io {

using lang::DString;

class DDataOutputStream : public DOutputStream {
 public:
  explicit DDataOutputStream(DPtr<DOutputStream> out) : m_out(std::move(out)) {}

  using DOutputStream::write;
  void write(DPtr<DbyteArray> b, int32_t off, int32_t len) override {
    m_out->write(std::move(b), off, len);
  }
  void write(int32_t v) override { m_out->write(v); }
  void flush() override { m_out->flush(); }
  void close() override { m_out->close(); }

  void writeInt(int32_t v);
  // A string record: the byte count in two bytes, high first, then modified UTF-8. A text
  // whose bytes do not fit the count throws DUTFDataFormatException and writes nothing.
  void writeUTF(DPtr<DString> s);

 private:
  DPtr<DOutputStream> m_out;
};

}  // namespace tqm::io
