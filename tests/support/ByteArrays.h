/*
 * Copies raw bytes between std::string and DbyteArray, in both directions.
 */
#pragma once
// Byte arrays from literal bytes and back.
#include <algorithm>
#include <string>

#include "common/lang/DPrimitiveArray.h"

inline tqm::lang::DPtr<tqm::lang::DbyteArray> bytesOf(const std::string& bytes) {
  tqm::lang::DPtr<tqm::lang::DbyteArray> array =
      new tqm::lang::DbyteArray(static_cast<int32_t>(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), array->data);
  return array;
}

inline std::string stringOf(const tqm::lang::DPtr<tqm::lang::DbyteArray>& array) {
  // A negative length counts as zero, which gives an empty string.
  return std::string(reinterpret_cast<const char*>(array->data), std::max(array->length, 0));
}
