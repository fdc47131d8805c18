#pragma once
// The fuzz input as the runtime takes bytes, with the debug lines of expected exceptions
// silenced once.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/lang/DDebug.h"
#include "common/lang/DPrimitiveArray.h"

inline tqm::lang::DPtr<tqm::lang::DbyteArray> fuzzInput(const uint8_t* data, size_t size) {
  static const bool silenced = (tqm::lang::setDebugSink([](std::u16string_view) {}), true);
  (void)silenced;
  tqm::lang::DPtr<tqm::lang::DbyteArray> bytes =
      new tqm::lang::DbyteArray(static_cast<int32_t>(size));
  for (size_t i = 0; i < size; ++i) bytes->data[i] = static_cast<int8_t>(data[i]);
  return bytes;
}
