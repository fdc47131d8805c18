#pragma once
// An output stream into a file in the program's folder, created anew or truncated on open.
#include "common/io/DOutputStream.h"
#include "common/lang/DString.h"
#include "platform/wintypes.h"

namespace tqm::io {

using lang::DString;

class DFileOutputStream : public DOutputStream {
 public:
  // `name` as for DFileInputStream::open.
  static DPtr<DFileOutputStream> open(DPtr<DString> name);
  ~DFileOutputStream() override;

  void finalize() override { close(); }
  using DOutputStream::write;
  // Writes every byte or throws DIOException; bad arguments throw DIOException too.
  void write(DPtr<DbyteArray> b, int32_t off, int32_t len) override;
  void write(int32_t v) override;
  void flush() override;
  void close() override;

 private:
  explicit DFileOutputStream(HANDLE handle) : m_handle(handle) {}

  void writeAll(const int8_t* bytes, int32_t count);

  HANDLE m_handle;
};

}  // namespace tqm::io
