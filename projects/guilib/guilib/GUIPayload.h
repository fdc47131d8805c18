#pragma once
// Event payloads are runs of native 32-bit ints.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace tqm::guilib {

inline std::vector<uint8_t> packInts(std::initializer_list<int32_t> values) {
  std::vector<uint8_t> bytes(values.size() * sizeof(int32_t));
  std::memcpy(bytes.data(), values.begin(), bytes.size());
  return bytes;
}

// False, leaving `value` alone, when the payload is too short to hold int number `index`.
inline bool readPayloadInt(const void* data, int32_t length, int32_t index, int32_t& value) {
  const int64_t end = (static_cast<int64_t>(index) + 1) * 4;
  if (!data || index < 0 || length < end) return false;
  std::memcpy(&value, static_cast<const uint8_t*>(data) + index * 4, sizeof(value));
  return true;
}

}  // namespace tqm::guilib
