#include "win/DeviceKeyTables.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace tqm::host {

namespace {

using Table = std::vector<KeyRemap>;

constexpr int32_t kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

bool isArrow(int32_t code) { return code >= kLeft && code <= kDown; }
bool isLowerLetter(int32_t code) { return code >= 'a' && code <= 'z'; }

// The letter keys as written, then each lower-case letter's upper-case twin. Punctuation whose
// code is also an arrow key's (the apostrophe is the right arrow's 39) is left out: the arrows
// must keep working in the input mode these tables serve.
Table letterTable(std::initializer_list<std::pair<char16_t, char16_t>> letters) {
  Table table;
  for (auto [from, to] : letters)
    if (!isArrow(from)) table.push_back({from, to});
  for (auto [from, to] : letters)
    if (isLowerLetter(from)) table.push_back({from - 'a' + 'A', to});
  return table;
}

Table joined(const Table& first, const Table& second) {
  Table table = first;
  table.insert(table.end(), second.begin(), second.end());
  return table;
}

// A quarter turn: left becomes down, right up, up left, down right.
const Table& arrowRotation() {
  static const Table table = {{kLeft, kDown}, {kRight, kUp}, {kUp, kLeft}, {kDown, kRight}};
  return table;
}

const Table& keyboardA() {
  static const Table table = letterTable({{'e', '1'},
                                          {'r', '2'},
                                          {'t', '3'},
                                          {'d', '4'},
                                          {'f', '5'},
                                          {'g', '6'},
                                          {'x', '7'},
                                          {'c', '8'},
                                          {'v', '9'},
                                          {'y', '*'},
                                          {'z', '*'},
                                          {'b', '#'}});
  return table;
}

const Table& keyboardB() {
  static const Table table = joined(arrowRotation(), keyboardA());
  return table;
}

const Table& keyboardC() {
  static const Table table = letterTable({{'w', '1'},
                                          {'e', '2'},
                                          {'r', '3'},
                                          {'s', '4'},
                                          {'d', '5'},
                                          {'f', '6'},
                                          {'z', '7'},
                                          {'x', '8'},
                                          {'c', '9'},
                                          {'?', '0'},
                                          {'a', '*'},
                                          {'g', '#'}});
  return table;
}

const Table& keyboardD() {
  static const Table table = letterTable({{'r', '1'},
                                          {'t', '2'},
                                          {'y', '3'},
                                          {'d', '4'},
                                          {'f', '5'},
                                          {'g', '6'},
                                          {'c', '7'},
                                          {'v', '8'},
                                          {'b', '9'},
                                          {'e', '0'},
                                          {'s', '*'},
                                          {'x', '#'}});
  return table;
}

const Table& keyboardE() {
  static const Table table = letterTable({{'z', '1'},
                                          {'y', '1'},
                                          {'u', '2'},
                                          {'i', '3'},
                                          {'h', '4'},
                                          {'j', '5'},
                                          {'k', '6'},
                                          {'b', '7'},
                                          {'n', '8'},
                                          {'m', '9'},
                                          {'.', '0'},
                                          {'v', '*'},
                                          {'t', '#'}});
  return table;
}

const Table& keyboardF() {
  static const Table table = letterTable({{'u', '1'},
                                          {'i', '2'},
                                          {'o', '3'},
                                          {'j', '4'},
                                          {'k', '5'},
                                          {'l', '6'},
                                          {'n', '7'},
                                          {'m', '8'},
                                          {'!', '9'},
                                          {'.', '0'},
                                          {'\'', '*'},
                                          {'|', '#'}});
  return table;
}

const Table& keyboardG() {
  static const Table table = letterTable({{'q', '1'},
                                          {'w', '2'},
                                          {'e', '3'},
                                          {'r', '4'},
                                          {'t', '5'},
                                          {'y', '6'},
                                          {'u', '7'},
                                          {'i', '8'},
                                          {'o', '9'},
                                          {'p', '0'},
                                          {'h', '*'},
                                          {'d', '#'}});
  return table;
}

const Table& keyboardH() {
  static const Table table = letterTable({{'u', '1'},
                                          {'i', '2'},
                                          {'o', '3'},
                                          {'j', '4'},
                                          {'k', '5'},
                                          {'l', '6'},
                                          {'n', '7'},
                                          {'m', '8'},
                                          {'-', '9'},
                                          {':', '0'},
                                          {',', '*'}});
  return table;
}

struct DeviceChoice {
  std::u16string_view oemName;
  const Table& (*inputMode1)();
  const Table& (*inputMode2)();
};

const DeviceChoice kDevices[] = {
    {u"Palm Treo 700w", keyboardA, nullptr},
    {u"Palm Treo Pro", keyboardB, arrowRotation},
    {u"MotoQ", keyboardC, nullptr},
    {u"HERM100", keyboardE, nullptr},
    {u"O2Zinc", keyboardE, nullptr},
    {u"O2 Xda Zinc", keyboardE, nullptr},
    {u"SAMSUNG SCH-i760", keyboardG, nullptr},
    {u"Pocket LOOX", keyboardH, nullptr},
    {u"HP IPAQ H6340", keyboardF, nullptr},
    {u"HP IPAQ HW6515", keyboardF, nullptr},
};

std::array<const Table*, 3>& slots() {
  static std::array<const Table*, 3> tables{};
  return tables;
}

}  // namespace

void chooseDeviceKeyTables(std::u16string_view oemName) {
  clearDeviceKeyTables();
  for (const DeviceChoice& device : kDevices) {
    if (device.oemName != oemName) continue;
    slots()[1] = &device.inputMode1();
    if (device.inputMode2) slots()[2] = &device.inputMode2();
    return;
  }
  if (oemName.find(u"S710") != std::u16string_view::npos) slots()[1] = &keyboardD();
}

void clearDeviceKeyTables() { slots() = {}; }

std::span<const KeyRemap> deviceKeyTable(int32_t inputMode) {
  if (inputMode < 0 || inputMode >= static_cast<int32_t>(slots().size())) return {};
  const Table* table = slots()[static_cast<size_t>(inputMode)];
  if (!table) return {};
  return *table;
}

int32_t remapDeviceKey(int32_t inputMode, int32_t code) {
  for (const KeyRemap& pair : deviceKeyTable(inputMode))
    if (pair.from == code) return pair.to;
  return code;
}

}  // namespace tqm::host
