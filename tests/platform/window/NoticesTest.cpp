#include <gtest/gtest.h>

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
