/*
 * Checks translateKey row by row: for each device kind and key, what a press, a repeat and a
 * release become, with nullopt meaning the event is dropped. expectTranslations checks all three
 * events of a row.
 */
#include <gtest/gtest.h>

#include <optional>

#include "win/KeyTranslation.h"

namespace {

using tqm::host::KeyDevice;
using tqm::host::KeyEvent;
using tqm::host::translateKey;

constexpr std::optional<int32_t> kDropped = std::nullopt;
// The first flag is set for the smartphone kinds, the second for the KOVS kinds.
constexpr KeyDevice kPocketPc{false, false};
constexpr KeyDevice kSmartphone{true, false};
constexpr KeyDevice kKovs{false, true};
constexpr KeyDevice kKovsSmartphone{true, true};

// One key on one device: what a press, a repeat and a release become.
struct Case {
  KeyDevice device;
  uint32_t key;
  std::optional<int32_t> press;
  std::optional<int32_t> repeat;
  std::optional<int32_t> release;
};

void expectTranslations(const Case& test) {
  SCOPED_TRACE(testing::Message() << "key " << test.key);
  EXPECT_EQ(translateKey(test.key, KeyEvent::Press, test.device), test.press);
  EXPECT_EQ(translateKey(test.key, KeyEvent::Repeat, test.device), test.repeat);
  EXPECT_EQ(translateKey(test.key, KeyEvent::Release, test.device), test.release);
}

TEST(KeyTranslationTest, PocketPc) {
  // On Pocket PC, 114 and 115 become -5 and -6 for every event. 124, 135 and 91 are dropped, while
  // 92, 119 and 136 pass unchanged.
  const Case cases[] = {
      // The soft keys become soft-key codes only when pressed.
      {kPocketPc, 112, 10000, 112, 112},
      {kPocketPc, 113, 10001, 113, 113},
      {kPocketPc, 114, -5, -5, -5},
      {kPocketPc, 115, -6, -6, -6},
      {kPocketPc, 13, 10002, 10002, 10002},
      {kPocketPc, 27, 10001, 10001, 10001},
      {kPocketPc, 193, 10000, 10000, 10000},
      {kPocketPc, 194, 10004, 10004, 10004},
      {kPocketPc, 195, 10003, 10003, 10003},
      {kPocketPc, 196, 10001, 10001, 10001},
      {kPocketPc, 124, kDropped, kDropped, kDropped},
      {kPocketPc, 135, kDropped, kDropped, kDropped},
      {kPocketPc, 91, kDropped, kDropped, kDropped},
      {kPocketPc, 92, 92, 92, 92},
      {kPocketPc, 119, 119, 119, 119},
      {kPocketPc, 136, 136, 136, 136},
      {kPocketPc, 37, 37, 37, 37},
      {kPocketPc, '5', '5', '5', '5'},
  };
  for (const Case& test : cases) expectTranslations(test);
}

TEST(KeyTranslationTest, Smartphone) {
  // Unlike on Pocket PC, the smartphone maps 112 on every event, and maps 119 and 120 to 10004 and
  // 10003.
  const Case cases[] = {
      {kSmartphone, 112, 10000, 10000, 10000},
      {kSmartphone, 113, 10001, 10001, 10001},
      {kSmartphone, 114, -5, -5, -5},
      {kSmartphone, 115, -6, -6, -6},
      {kSmartphone, 119, 10004, 10004, 10004},
      {kSmartphone, 120, 10003, 10003, 10003},
      {kSmartphone, 13, 10002, 10002, 10002},
      {kSmartphone, 27, 10001, 10001, 10001},
      // Function keys and application keys pass.
      {kSmartphone, 124, 124, 124, 124},
      {kSmartphone, 91, 91, 91, 91},
      {kSmartphone, 193, 193, 193, 193},
      {kSmartphone, 195, 195, 195, 195},
  };
  for (const Case& test : cases) expectTranslations(test);
}

TEST(KeyTranslationTest, KovsDeviceTakesItsApplicationKeysForSoftKeys) {
  // On the KOVS device, 194 and 195 take over 112 and 113's Pocket PC behaviour, 91 and 92 are
  // both dropped, and 193 keeps 10000. With the smartphone flag as well, 194 maps on every event,
  // as 112 does on a smartphone.
  const Case cases[] = {
      {kKovs, 194, 10000, 112, 112},
      {kKovs, 195, 10001, 113, 113},
      {kKovs, 91, kDropped, kDropped, kDropped},
      {kKovs, 92, kDropped, kDropped, kDropped},
      {kKovs, 193, 10000, 10000, 10000},
      {kKovsSmartphone, 194, 10000, 10000, 10000},
      {kKovsSmartphone, 92, kDropped, kDropped, kDropped},
  };
  for (const Case& test : cases) expectTranslations(test);
}

}  // namespace
