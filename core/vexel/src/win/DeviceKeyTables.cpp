#include "win/DeviceKeyTables.h"

#include <array>
#include <vector>

namespace tqm::host {

namespace {

using Table = std::vector<KeyRemap>;

constexpr int32_t kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

bool isArrow(int32_t code) { return code >= kLeft && code <= kDown; }
bool isLowerLetter(int32_t code) { return code >= 'a' && code <= 'z'; }

// Each key of `keys` gives the unit at the same place in `codes`; then each lower-case letter's
// upper-case twin does the same. Punctuation whose code is also an arrow key's (the apostrophe
// is the right arrow's 39) is left out: the arrows must keep working in the input mode these
// tables serve.
Table letterTable(std::u16string_view keys, std::u16string_view codes) {
  Table table;
  for (size_t i = 0; i < keys.size(); ++i)
    if (!isArrow(keys[i])) table.push_back({keys[i], codes[i]});
  for (size_t i = 0; i < keys.size(); ++i)
    if (isLowerLetter(keys[i])) table.push_back({keys[i] - 'a' + 'A', codes[i]});
  return table;
}

// A quarter turn: left becomes down, right up, up left, down right.
const Table kArrowRotation = {{kLeft, kDown}, {kRight, kUp}, {kUp, kLeft}, {kDown, kRight}};
const Table kKeyboardA = letterTable(u"ertdfgxcvyzb", u"123456789**#");
const Table kKeyboardB = [] {
  Table table = kArrowRotation;
  table.insert(table.end(), kKeyboardA.begin(), kKeyboardA.end());
  return table;
}();
const Table kKeyboardC = letterTable(u"wersdfzxc?ag", u"1234567890*#");
const Table kKeyboardD = letterTable(u"rtydfgcvbesx", u"1234567890*#");
const Table kKeyboardE = letterTable(u"zyuihjkbnm.vt", u"11234567890*#");
const Table kKeyboardF = letterTable(u"uiojklnm!.'|", u"1234567890*#");
const Table kKeyboardG = letterTable(u"qwertyuiophd", u"1234567890*#");
const Table kKeyboardH = letterTable(u"uiojklnm-:,", u"1234567890*");

struct DeviceChoice {
  std::u16string_view oemName;
  const Table* inputMode1;
  const Table* inputMode2;
};

const DeviceChoice kDevices[] = {
    {u"Palm Treo 700w", &kKeyboardA, nullptr},
    {u"Palm Treo Pro", &kKeyboardB, &kArrowRotation},
    {u"MotoQ", &kKeyboardC, nullptr},
    {u"HERM100", &kKeyboardE, nullptr},
    {u"O2Zinc", &kKeyboardE, nullptr},
    {u"O2 Xda Zinc", &kKeyboardE, nullptr},
    {u"SAMSUNG SCH-i760", &kKeyboardG, nullptr},
    {u"Pocket LOOX", &kKeyboardH, nullptr},
    {u"HP IPAQ H6340", &kKeyboardF, nullptr},
    {u"HP IPAQ HW6515", &kKeyboardF, nullptr},
};

// The table of each input mode.
std::array<const Table*, 3> s_slots{};

}  // namespace

void chooseDeviceKeyTables(std::u16string_view oemName) {
  clearDeviceKeyTables();
  for (const DeviceChoice& device : kDevices) {
    if (device.oemName != oemName) continue;
    s_slots[1] = device.inputMode1;
    s_slots[2] = device.inputMode2;
    return;
  }
  if (oemName.find(u"S710") != std::u16string_view::npos) s_slots[1] = &kKeyboardD;
}

void clearDeviceKeyTables() { s_slots = {}; }

std::span<const KeyRemap> deviceKeyTable(int32_t inputMode) {
  if (inputMode < 0 || inputMode >= static_cast<int32_t>(s_slots.size())) return {};
  const Table* table = s_slots[static_cast<size_t>(inputMode)];
  if (!table) return {};
  return *table;
}

int32_t remapDeviceKey(int32_t inputMode, int32_t code) {
  for (const KeyRemap& pair : deviceKeyTable(inputMode))
    if (pair.from == code) return pair.to;
  return code;
}

}  // namespace tqm::host
