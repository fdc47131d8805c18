#pragma once
// The streams of a socket connection. Each keeps its connection alive until it is closed;
// closing a stream leaves the socket open.
#include "common/io/DInputStream.h"
#include "common/io/DOutputStream.h"
#include "win/microedition/io/DSocketConnection.h"

namespace tqm::io {

class DSocketInputStream : public DInputStream {
 public:
  explicit DSocketInputStream(DPtr<DSocketConnection> connection)
      : m_connection(std::move(connection)) {}

  int32_t available() override;
  int32_t read(int8_t* buffer, int32_t len) override;
  int32_t read(DPtr<DbyteArray> b, int32_t off, int32_t len) override;
  using DInputStream::read;
  int32_t read() override;
  void close() override { m_connection = nullptr; }
  int64_t skip(int64_t) override { return 0; }
  int64_t getPosition() override { return -1; }
  int8_t* getData() override { return nullptr; }
  int32_t getLength() override { return 0; }
  DPtr<DString> getName() override;

 private:
  DPtr<DSocketConnection> m_connection;
};

class DSocketOutputStream : public DOutputStream {
 public:
  explicit DSocketOutputStream(DPtr<DSocketConnection> connection)
      : m_connection(std::move(connection)) {}

  // The bytes from `off` to the end of the array at most.
  void write(DPtr<DbyteArray> b, int32_t off, int32_t len) override;
  void write(DPtr<DbyteArray> b) override;
  void write(int32_t v) override;
  void flush() override {}
  void close() override {}
  // Queues the bytes on the connection.
  virtual void write(const int8_t* buffer, int32_t length);

 private:
  DPtr<DSocketConnection> m_connection;
};

}  // namespace tqm::io
