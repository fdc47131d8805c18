#pragma once
// The body stream of an HTTP response: first the bytes that arrived with the headers, then the
// socket's own stream. Closing it leaves the socket open.
#include "common/io/DInputStream.h"
#include "common/util/DCyclicBuf.h"

namespace tqm::io {

class DHttpInputStream : public DInputStream {
 public:
  DHttpInputStream(DPtr<DInputStream> source, DPtr<util::DCyclicBuf> pending, DPtr<DString> name)
      : m_source(std::move(source)), m_pending(std::move(pending)), m_name(std::move(name)) {}

  int32_t available() override;
  int32_t read(int8_t* buffer, int32_t len) override;
  int32_t read(DPtr<DbyteArray> b, int32_t off, int32_t len) override;
  using DInputStream::read;
  int32_t read() override;
  void close() override;
  int64_t skip(int64_t) override { return 0; }
  int64_t getPosition() override { return -1; }
  int8_t* getData() override { return nullptr; }
  int32_t getLength() override { return 0; }
  DPtr<DString> getName() override { return m_name; }

 private:
  // The pending bytes while any are left; the stream lets go of them once they are used up.
  util::DCyclicBuf* pendingBytes();

  DPtr<DInputStream> m_source;
  DPtr<util::DCyclicBuf> m_pending;
  DPtr<DString> m_name;
};

}  // namespace tqm::io
