#pragma once
// The runtime's archive fixtures (made by tests/core/vexel/src/common/io/fixtures/
// make_7z_fixtures.sh) and the bytes of an entry stream.
#include <fstream>
#include <iterator>
#include <string>

#include "common/io/DInputStream.h"

inline std::string archiveFixture(const std::string& name) {
  std::ifstream in(std::string(RUNTIME_FIXTURES) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every byte left in the stream.
inline std::string readAll(const tqm::lang::DPtr<tqm::io::DInputStream>& in) {
  std::string bytes;
  for (int32_t byte = in->read(); byte >= 0; byte = in->read()) bytes += static_cast<char>(byte);
  return bytes;
}
