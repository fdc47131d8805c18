#pragma once
// An input stream that hands out its bytes in the chunks it was given, one chunk per poll, the
// way a socket hands out what has arrived: available() moves to the next chunk once the
// current one is used up, and reads never go past the current chunk.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/io/DInputStream.h"

class ChunkedInputStream : public tqm::io::DInputStream {
 public:
  explicit ChunkedInputStream(std::vector<std::string> chunks) : m_chunks(std::move(chunks)) {}

  // Every byte its own chunk.
  static std::vector<std::string> bytesOf(const std::string& text) {
    std::vector<std::string> chunks;
    for (char c : text) chunks.emplace_back(1, c);
    return chunks;
  }

  // True once every chunk has been read: the peer has nothing more and has gone.
  bool finished() const { return m_next >= m_chunks.size() && m_current.empty(); }
  // The bytes read so far.
  size_t taken() const { return m_taken; }

  int32_t available() override {
    if (m_current.empty() && m_next < m_chunks.size()) m_current = m_chunks[m_next++];
    return static_cast<int32_t>(m_current.size());
  }
  int32_t read(int8_t* buffer, int32_t len) override {
    if (len == 0) return 0;
    if (m_current.empty()) return -1;
    size_t n = std::min(m_current.size(), static_cast<size_t>(len));
    std::memcpy(buffer, m_current.data(), n);
    m_current.erase(0, n);
    m_taken += n;
    return static_cast<int32_t>(n);
  }
  using DInputStream::read;
  int32_t read() override {
    int8_t byte;
    return read(&byte, 1) == 1 ? static_cast<uint8_t>(byte) : -1;
  }
  int64_t skip(int64_t) override { return 0; }
  int64_t getPosition() override { return -1; }
  int8_t* getData() override { return nullptr; }
  int32_t getLength() override { return 0; }
  tqm::lang::DPtr<tqm::lang::DString> getName() override { return nullptr; }

 private:
  std::vector<std::string> m_chunks;
  size_t m_next = 0;
  std::string m_current;
  size_t m_taken = 0;
};
