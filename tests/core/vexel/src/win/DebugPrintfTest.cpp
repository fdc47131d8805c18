/*
 * Checks the host's debugPrintf by capturing what it writes to the platform's debug output. The
 * tests cover each supported conversion, null, missing and mismatched arguments, unknown or
 * trailing percent signs, and the 1023-unit limit on a line.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/notices.h"
#include "win/DebugPrintf.h"

namespace {

using tqm::host::debugPrintf;

class DebugPrintfTest : public testing::Test {
 protected:
  // Echo is off and the notices are cleared, so only the captured output holds the text.
  DebugPrintfTest() {
    platform::setDebugEcho(false);
    platform::clearNotices();
  }
  ~DebugPrintfTest() override { platform::clearNotices(); }

  template <class... Args>
  static std::u16string printed(const char16_t* format, Args... args) {
    // Cleared before each call, so the returned text holds this call's output alone.
    platform::clearNotices();
    debugPrintf(format, args...);
    return platform::debugOutput();
  }
};

TEST_F(DebugPrintfTest, Conversions) {
  const char16_t* noWide = nullptr;
  const char* noNarrow = nullptr;
  EXPECT_EQ(printed(u"n=%d;", 42), u"n=42;");
  EXPECT_EQ(printed(u"%d", -7), u"-7");
  EXPECT_EQ(printed(u"%x %X", 0xbeef, 0xbeef), u"beef BEEF");
  EXPECT_EQ(printed(u"%x", -1), u"ffffffff");
  EXPECT_EQ(printed(u"%c%c", 'o', 'k'), u"ok");
  EXPECT_EQ(printed(u"[%s]", u"wide"), u"[wide]");
  EXPECT_EQ(printed(u"[%S]", "n\xE9"), u"[n\u00E9]");
  EXPECT_EQ(printed(u"%s %S", noWide, noNarrow), u"NULL NULL");
  // "%%" gives one percent sign, the unknown "%q" keeps only its letter, and a trailing lone
  // percent is dropped.
  EXPECT_EQ(printed(u"100%% %q"), u"100% q");
  EXPECT_EQ(printed(u"ends with %"), u"ends with ");
  // Conversions without arguments read nothing.
  EXPECT_EQ(printed(u"%d %s"), u"0 NULL");
  // An integer passed where %s expects a string prints NULL.
  EXPECT_EQ(printed(u"%s", 5), u"NULL");
}

TEST_F(DebugPrintfTest, ALineHoldsAtMost1023Units) {
  std::u16string text(2000, u'z');
  // Of 2000 units, the first 1023 come out.
  EXPECT_EQ(printed(u"%s", text.c_str()), text.substr(0, 1023));
}

}  // namespace
