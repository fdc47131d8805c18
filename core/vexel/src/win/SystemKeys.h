#pragma once
// Key codes of the system beyond the platform's virtual-key codes: the soft keys, the action
// key, the phone's '#' and '*', and the call keys.
#include <cstdint>

namespace tqm::host::SystemKey {

inline constexpr int32_t SoftLeft = 10000;
inline constexpr int32_t SoftRight = 10001;
inline constexpr int32_t Action = 10002;
inline constexpr int32_t Pound = 10003;
inline constexpr int32_t Star = 10004;
inline constexpr int32_t Talk = -5;
inline constexpr int32_t End = -6;

}  // namespace tqm::host::SystemKey
