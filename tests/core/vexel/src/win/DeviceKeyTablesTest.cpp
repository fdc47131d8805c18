/*
 * Tests the device key tables chosen from the device's OEM text. chooseDeviceKeyTables picks a
 * table for each input mode, remapDeviceKey translates a key through the table of a mode, and
 * deviceKeyTable exposes one table. The tables are shared state that persists between calls, so
 * the fixture's destructor clears them and no test sees the previous test's device.
 */
#include <gtest/gtest.h>

#include <string>

#include "win/DeviceKeyTables.h"

namespace {

using tqm::host::chooseDeviceKeyTables;
using tqm::host::clearDeviceKeyTables;
using tqm::host::deviceKeyTable;
using tqm::host::remapDeviceKey;

class DeviceKeyTablesTest : public testing::Test {
 protected:
  ~DeviceKeyTablesTest() override { clearDeviceKeyTables(); }
};

// The arrow key codes, which some tables rotate and which no letter table may change.
constexpr int32_t kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

TEST_F(DeviceKeyTablesTest, TheOemTextChoosesTheTables) {
  struct Case {
    const char16_t* oem;
    // Probes for input mode 1: key, expected code.
    std::vector<std::pair<int32_t, int32_t>> mode1;
    bool rotatesInMode2;
  };
  // Matching is exact and case-sensitive: "Palm Treo 700" without the w and the lower-case "palm
  // treo pro" get no tables. "xxS710yy" shows that S710 is found anywhere in the text. Only the
  // Treo Pro rotates the arrows in mode 2.
  const Case cases[] = {
      {u"Palm Treo 700w", {{'E', '1'}, {'B', '#'}, {'Y', '*'}, {kLeft, kLeft}}, false},
      {u"Palm Treo Pro", {{'E', '1'}, {kLeft, kDown}, {kUp, kLeft}}, true},
      {u"MotoQ", {{'W', '1'}, {'?', '0'}, {'A', '*'}, {'G', '#'}}, false},
      {u"HERM100", {{'Z', '1'}, {'Y', '1'}, {'.', '0'}, {'T', '#'}}, false},
      {u"O2Zinc", {{'M', '9'}}, false},
      {u"O2 Xda Zinc", {{'U', '2'}}, false},
      {u"SAMSUNG SCH-i760", {{'Q', '1'}, {'P', '0'}, {'H', '*'}, {'D', '#'}}, false},
      {u"Pocket LOOX", {{'U', '1'}, {'-', '9'}, {':', '0'}, {',', '*'}}, false},
      {u"HP IPAQ H6340", {{'U', '1'}, {'!', '9'}, {'|', '#'}, {kRight, kRight}}, false},
      {u"HP IPAQ HW6515", {{'M', '8'}, {kRight, kRight}}, false},
      {u"xxS710yy", {{'R', '1'}, {'E', '0'}, {'S', '*'}, {'X', '#'}}, false},
      {u"Palm Treo 700", {{'E', 'E'}}, false},
      {u"palm treo pro", {{'E', 'E'}, {kLeft, kLeft}}, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.oem, test.oem + std::u16string_view(test.oem).size()));
    chooseDeviceKeyTables(test.oem);
    for (auto [key, expected] : test.mode1) EXPECT_EQ(remapDeviceKey(1, key), expected) << key;
    // Mode 0 has no table for any of these devices, so its keys pass through.
    EXPECT_TRUE(deviceKeyTable(0).empty());
    EXPECT_EQ(remapDeviceKey(0, 'E'), 'E');
    EXPECT_EQ(remapDeviceKey(2, kLeft), test.rotatesInMode2 ? kDown : kLeft);
  }
}

// "S710 MotoQ" is not the exact MotoQ text, so the S710 substring rule applies: 'W' passes
// through, and 'R' becomes '1' as on the S710.
TEST_F(DeviceKeyTablesTest, ExactTextsWinOverTheS710Test) {
  chooseDeviceKeyTables(u"MotoQ");
  EXPECT_EQ(remapDeviceKey(1, 'W'), '1');
  chooseDeviceKeyTables(u"S710 MotoQ");
  EXPECT_EQ(remapDeviceKey(1, 'W'), 'W');
  EXPECT_EQ(remapDeviceKey(1, 'R'), '1');
}

// In modes 1 and 2 left becomes down, right becomes up, up becomes left and down becomes right;
// letters pass through in mode 2.
TEST_F(DeviceKeyTablesTest, TheArrowRotationIsAQuarterTurn) {
  chooseDeviceKeyTables(u"Palm Treo Pro");
  for (int mode : {1, 2}) {
    EXPECT_EQ(remapDeviceKey(mode, kLeft), kDown);
    EXPECT_EQ(remapDeviceKey(mode, kRight), kUp);
    EXPECT_EQ(remapDeviceKey(mode, kUp), kLeft);
    EXPECT_EQ(remapDeviceKey(mode, kDown), kRight);
  }
  EXPECT_EQ(remapDeviceKey(2, 'E'), 'E');
}

// Written as characters, some letter-table entries are other keys' codes: none of them may
// turn an arrow key into something else.
TEST_F(DeviceKeyTablesTest, LetterTablesLeaveTheArrowsAlone) {
  for (const char16_t* oem : {u"Palm Treo 700w", u"MotoQ", u"HERM100", u"SAMSUNG SCH-i760",
                              u"Pocket LOOX", u"HP IPAQ H6340", u"HP IPAQ HW6515", u"S710"}) {
    chooseDeviceKeyTables(oem);
    for (int32_t arrow : {kLeft, kUp, kRight, kDown}) EXPECT_EQ(remapDeviceKey(1, arrow), arrow);
  }
}

TEST_F(DeviceKeyTablesTest, ChoosingAgainForgetsTheFormerDevice) {
  chooseDeviceKeyTables(u"Palm Treo Pro");
  // An unknown text empties the tables of modes 1 to 3, and an out-of-range mode such as -1 also
  // gives an empty table.
  chooseDeviceKeyTables(u"Linux Handheld");
  EXPECT_TRUE(deviceKeyTable(1).empty());
  EXPECT_TRUE(deviceKeyTable(2).empty());
  EXPECT_TRUE(deviceKeyTable(3).empty());
  EXPECT_TRUE(deviceKeyTable(-1).empty());
}

}  // namespace
