#pragma once
// An input stream over the bytes of an array, which readers may also use in place.
#include "common/io/DInputStream.h"

namespace tqm::io {

class DByteArrayInputStream : public DInputStream {
 public:
  explicit DByteArrayInputStream(DPtr<DbyteArray> bytes);

  using DInputStream::read;
  int32_t available() override { return m_count - m_pos; }
  int32_t read(int8_t* buffer, int32_t len) override;
  int32_t read() override;
  // Drops the array: every later read reports the end.
  void close() override;
  void reset() override { m_pos = 0; }
  // At most to the end; a negative count moves back, at most to the first byte.
  int64_t skip(int64_t n) override;
  int64_t getPosition() override { return m_pos; }
  int8_t* getData() override { return m_data; }
  int32_t getLength() override { return m_count; }
  DPtr<DString> getName() override;

 private:
  DPtr<DbyteArray> m_array;
  int32_t m_count;
  int32_t m_pos = 0;
  int8_t* m_data;
};

}  // namespace tqm::io
