#pragma once
// Passes everything to the wrapped stream when there is one and swallows everything when there
// is none, so that writers need not ask whether, say, logging is on.
#include "common/io/DOutputStream.h"

namespace tqm::io {

class DFilterOutputStream : public DOutputStream {
 public:
  explicit DFilterOutputStream(DPtr<DOutputStream> out) : m_out(std::move(out)) {}
  // Releases the wrapped stream without closing it.
  ~DFilterOutputStream() override = default;

  void finalize() override { close(); }
  void write(DPtr<DbyteArray> b, int32_t off, int32_t len) override {
    if (m_out) m_out->write(std::move(b), off, len);
  }
  void write(DPtr<DbyteArray> b) override {
    if (m_out) m_out->write(std::move(b));
  }
  void write(int32_t v) override {
    if (m_out) m_out->write(v);
  }
  void flush() override {
    if (m_out) m_out->flush();
  }
  // The wrapped stream stays referenced: later writes still reach it.
  void close() override {
    if (m_out) m_out->close();
  }

 private:
  DPtr<DOutputStream> m_out;
};

}  // namespace tqm::io
