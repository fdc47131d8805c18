#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/notices.h"

TEST(NoticesTest, MessageBoxesAndDebugLinesAreRecordedAndTerminationIsHooked) {
  platform::clearNotices();
  platform::setDebugEcho(false);
  EXPECT_EQ(MessageBoxW(nullptr, u"GameEngine already exists!", u"Error!", MB_ICONSTOP), IDOK);
  OutputDebugStringW(u"line\r\n");
  ASSERT_EQ(platform::messageBoxes().size(), 1u);
  EXPECT_EQ(platform::messageBoxes()[0].caption, u"Error!");
  EXPECT_EQ(platform::messageBoxes()[0].type, MB_ICONSTOP);
  EXPECT_EQ(platform::debugOutput(), u"line\r\n");

  UINT code = 99;
  auto previous = platform::setTerminateHook([&](UINT exitCode) { code = exitCode; });
  EXPECT_TRUE(TerminateProcess(GetCurrentProcess(), 0));
  EXPECT_EQ(code, 0u);
  EXPECT_FALSE(TerminateProcess(nullptr, 3));
  platform::setTerminateHook(std::move(previous));
}

// A desktop user has no debugger: debug text reaches standard error only when asked.
TEST(NoticesTest, DebugTextReachesStandardErrorOnlyWhenAsked) {
  struct Case {
    const char* variable;  // null: unset
    std::optional<bool> echo;
    bool shown;
  };
  const Case cases[] = {
      {nullptr, std::nullopt, false}, {"", std::nullopt, false}, {"0", std::nullopt, false},
      {"1", std::nullopt, true},      {"yes", false, false},     {nullptr, true, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.variable ? test.variable : "unset") + " " +
                 (test.echo ? (*test.echo ? "on" : "off") : "-"));
    if (test.variable)
      setenv(platform::kDebugLogVariable, test.variable, 1);
    else
      unsetenv(platform::kDebugLogVariable);
    platform::setDebugEcho(test.echo);
    testing::internal::CaptureStderr();
    OutputDebugStringW(u"line\r\n");
    platform::writeDebugText(u"more\r\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), test.shown ? "line\r\nmore\r\n" : "");
  }
  unsetenv(platform::kDebugLogVariable);
  platform::setDebugEcho(std::nullopt);
}

// What the log's own writing says is not logged again.
TEST(NoticesTest, DebugTextGoesToTheHostsLogWhileOneIsKept) {
  std::u16string logged;
  platform::setDebugLog([&](std::u16string_view text) {
    logged += text;
    platform::writeDebugText(u"from the log\r\n");
  });
  OutputDebugStringW(u"a\r\n");
  platform::writeDebugText(u"b\r\n");
  platform::setDebugLog(nullptr);
  platform::writeDebugText(u"c\r\n");
  EXPECT_EQ(logged, u"a\r\nb\r\n");
}
