#include <gtest/gtest.h>

#include <optional>

#include "win/KeyTranslation.h"

namespace {

using tqm::host::KeyDevice;
using tqm::host::KeyEvent;
using tqm::host::translateKey;

constexpr std::optional<int32_t> kDropped = std::nullopt;

struct Expected {
  std::optional<int32_t> press;
  std::optional<int32_t> repeat;
  std::optional<int32_t> release;
};

void expectTranslations(KeyDevice device, uint32_t key, Expected expected) {
  SCOPED_TRACE(testing::Message() << "key " << key);
  EXPECT_EQ(translateKey(key, KeyEvent::Press, device), expected.press);
  EXPECT_EQ(translateKey(key, KeyEvent::Repeat, device), expected.repeat);
  EXPECT_EQ(translateKey(key, KeyEvent::Release, device), expected.release);
}

TEST(KeyTranslationTest, PocketPc) {
  const KeyDevice pocketPc{false, false};
  struct Case {
    uint32_t key;
    Expected expected;
  };
  const Case cases[] = {
      // The soft keys become soft-key codes only when pressed.
      {112, {10000, 112, 112}},
      {113, {10001, 113, 113}},
      {114, {-5, -5, -5}},
      {115, {-6, -6, -6}},
      {13, {10002, 10002, 10002}},
      {27, {10001, 10001, 10001}},
      {193, {10000, 10000, 10000}},
      {194, {10004, 10004, 10004}},
      {195, {10003, 10003, 10003}},
      {196, {10001, 10001, 10001}},
      {124, {kDropped, kDropped, kDropped}},
      {135, {kDropped, kDropped, kDropped}},
      {91, {kDropped, kDropped, kDropped}},
      {92, {92, 92, 92}},
      {119, {119, 119, 119}},
      {136, {136, 136, 136}},
      {37, {37, 37, 37}},
      {'5', {'5', '5', '5'}},
  };
  for (const Case& test : cases) expectTranslations(pocketPc, test.key, test.expected);
}

TEST(KeyTranslationTest, Smartphone) {
  const KeyDevice smartphone{true, false};
  struct Case {
    uint32_t key;
    Expected expected;
  };
  const Case cases[] = {
      {112, {10000, 10000, 10000}},
      {113, {10001, 10001, 10001}},
      {114, {-5, -5, -5}},
      {115, {-6, -6, -6}},
      {119, {10004, 10004, 10004}},
      {120, {10003, 10003, 10003}},
      {13, {10002, 10002, 10002}},
      {27, {10001, 10001, 10001}},
      // Function keys and application keys pass.
      {124, {124, 124, 124}},
      {91, {91, 91, 91}},
      {193, {193, 193, 193}},
      {195, {195, 195, 195}},
  };
  for (const Case& test : cases) expectTranslations(smartphone, test.key, test.expected);
}

TEST(KeyTranslationTest, KovsDeviceTakesItsApplicationKeysForSoftKeys) {
  struct Case {
    KeyDevice device;
    uint32_t key;
    Expected expected;
  };
  const Case cases[] = {
      {{false, true}, 194, {10000, 112, 112}},
      {{false, true}, 195, {10001, 113, 113}},
      {{false, true}, 91, {kDropped, kDropped, kDropped}},
      {{false, true}, 92, {kDropped, kDropped, kDropped}},
      {{false, true}, 193, {10000, 10000, 10000}},
      {{true, true}, 194, {10000, 10000, 10000}},
      {{true, true}, 92, {kDropped, kDropped, kDropped}},
  };
  for (const Case& test : cases) expectTranslations(test.device, test.key, test.expected);
}

}  // namespace
