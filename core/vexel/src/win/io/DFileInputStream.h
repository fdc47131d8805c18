#pragma once
// An input stream over a file in the program's folder. Unlike other streams, read() throws
// DEOFException at the end of the file; the array reads return -1 there.
#include "common/io/DInputStream.h"
#include "platform/wintypes.h"

namespace tqm::io {

class DFileInputStream : public DInputStream {
 public:
  // `name` is relative to the program's folder ("/" or "\" separated; a leading separator
  // still means the program's folder). With `create` a missing file is made empty.
  static DPtr<DFileInputStream> open(DPtr<DString> name, bool create);
  ~DFileInputStream() override;

  void finalize() override { close(); }
  using DInputStream::read;
  int32_t available() override;
  int32_t read(int8_t* buffer, int32_t len) override;
  int32_t read() override;
  void close() override;
  void reset() override;
  // Moves by n (at most a 32-bit distance either way), possibly past the end; returns the
  // distance moved.
  int64_t skip(int64_t n) override;
  int64_t getPosition() override;
  int8_t* getData() override { return nullptr; }
  int32_t getLength() override { return 0; }
  // The name as opened, with "\" separators.
  DPtr<DString> getName() override { return m_name; }

 private:
  DFileInputStream(HANDLE handle, DPtr<DString> name) : m_handle(handle), m_name(std::move(name)) {}

  // Moves the file pointer; throws DIOException on failure.
  uint32_t seek(int32_t distance, uint32_t method, int32_t line);

  HANDLE m_handle;
  DPtr<DString> m_name;
};

}  // namespace tqm::io
