#pragma once
// The platform's virtual-key codes as the system's key codes, per kind of device.
#include <cstdint>
#include <optional>

namespace tqm::host {

enum class KeyEvent { Press, Repeat, Release };

struct KeyDevice {
  bool smartphone = false;
  bool kovs = false;  // the OEM text names a "KOVS100"
};

// The system key code, or none when the device's translation drops the key.
std::optional<int32_t> translateKey(uint32_t virtualKey, KeyEvent event, KeyDevice device);

}  // namespace tqm::host
