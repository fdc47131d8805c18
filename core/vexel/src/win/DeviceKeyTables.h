#pragma once
// Per-device key remapping: on phones with a letter keyboard the letters stand in for the phone
// keypad's digits, '*' and '#'. One table slot per canvas input mode (0, 1 and 2), chosen once
// from the device's OEM text.
#include <cstdint>
#include <span>
#include <string_view>

namespace tqm::host {

struct KeyRemap {
  int32_t from;
  int32_t to;
};

// Fills the slots for the OEM text; slots without a table for this device are cleared.
void chooseDeviceKeyTables(std::u16string_view oemName);
void clearDeviceKeyTables();
// The slot of an input mode; empty when it holds no table (or the mode is out of range).
std::span<const KeyRemap> deviceKeyTable(int32_t inputMode);
// The first pair of the mode's table whose source is `code` gives the new code.
int32_t remapDeviceKey(int32_t inputMode, int32_t code);

}  // namespace tqm::host
