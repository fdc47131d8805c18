/*
 * Integer abs and max. abs negates through unsigned arithmetic, which wraps instead of
 * overflowing.
 */
#pragma once
#include <cstdint>

namespace tqm::lang {

class DMath {
 public:
  // -2147483648 stays -2147483648.
  static int32_t abs(int32_t v) {
    return v < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : v;
  }
  static int32_t max(int32_t a, int32_t b) { return a <= b ? b : a; }
};

}  // namespace tqm::lang
