#pragma once
// A stream for archives to read a file through that no one else uses. Archives reposition their
// source for every record and entry; this stream knows where the file stands, so repositioning
// costs nothing until the next read, and a read that lands where the file already is needs no
// seek at all. Small reads come from the last block read, so the records of an archive's
// directory, which lie close together, take few reads of the file.
#include <cstdint>
#include <vector>

#include "common/io/DInputStream.h"

namespace tqm::io {

class BufferedSource : public DInputStream {
 public:
  // Learns the stream's size (its available() after a reset).
  explicit BufferedSource(DPtr<DInputStream> exclusive);

  using DInputStream::read;
  int32_t available() override { return static_cast<int32_t>(m_size - m_position); }
  int32_t read(int8_t* buffer, int32_t len) override;
  int32_t read() override;
  void close() override { m_source->close(); }
  void reset() override { m_position = 0; }
  // Within the data only.
  int64_t skip(int64_t n) override;
  int64_t getPosition() override { return m_position; }
  int8_t* getData() override { return nullptr; }
  int32_t getLength() override { return 0; }
  DPtr<DString> getName() override { return m_source->getName(); }

 private:
  // Reads at the current position straight from the stream.
  int32_t readThrough(int8_t* buffer, int32_t len);

  DPtr<DInputStream> m_source;
  int64_t m_sourcePosition = 0;
  int64_t m_size;
  int64_t m_position = 0;
  std::vector<int8_t> m_block;
  int64_t m_blockStart = 0;
  int32_t m_blockLength = 0;
};

}  // namespace tqm::io
