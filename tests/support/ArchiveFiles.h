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

// Runs of seven equal bytes, the same every 1,757 bytes: compresses to next to nothing, yet a
// byte out of place shows.
inline std::string positionalRuns(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i / 7 % 251);
  return bytes;
}

// Entry sizes on and next to the points where the room of an entry being read grows.
inline constexpr size_t kRoomGrowthSizes[] = {65535, 65536, 65537, 131072, 131073, 262144, 300000};

// Every byte left in the stream.
inline std::string readAll(const tqm::lang::DPtr<tqm::io::DInputStream>& in) {
  std::string bytes;
  for (int32_t byte = in->read(); byte >= 0; byte = in->read()) bytes += static_cast<char>(byte);
  return bytes;
}
