#pragma once
// An output stream into a growing byte array (64 bytes at first, then 64 beyond each need).
#include "common/io/DOutputStream.h"
#include "common/lang/DString.h"

namespace tqm::io {

using lang::DString;

class DByteArrayOutputStream : public DOutputStream {
 public:
  DByteArrayOutputStream();

  using DOutputStream::write;
  void write(DPtr<DbyteArray> b, int32_t off, int32_t len) override;
  void write(int32_t v) override;
  void flush() override {}
  // Drops the buffer; later writes start a new one.
  void close() override;
  // Forgets what was written and keeps the capacity.
  void reset() { m_count = 0; }

  // A copy of the bytes written.
  DPtr<DbyteArray> toByteArray() const;
  // The bytes written read back as one string record (readUTF).
  DPtr<DString> toString() override;

  int32_t size() const { return m_count; }
  int32_t capacity() const { return m_buffer ? m_buffer->length : 0; }

 private:
  void growTo(int32_t capacity);

  DPtr<DbyteArray> m_buffer;
  int32_t m_count = 0;
};

}  // namespace tqm::io
