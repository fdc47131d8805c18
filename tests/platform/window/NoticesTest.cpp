/*
 * Checks the notices layer that stands in for desktop dialogs and the debugger. Message boxes are
 * recorded and answered IDOK, and debug text is recorded, echoed to standard error on request and
 * handed to a host log. TerminateProcess goes to a replaceable hook, long box text is broken into
 * lines, and the box is placed over the window. The run's exit code follows the errors told. Tests
 * reset or restore the shared notice state they change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/notices.h"

TEST(NoticesTest, MessageBoxesAndDebugLinesAreRecordedAndTerminationIsHooked) {
  // Clearing first makes the box count exact; turning echo off keeps this line off standard error.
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
  // The hook gets the exit code instead of the process ending. The code starts at 99, so reading 0
  // proves the hook ran.
  EXPECT_TRUE(TerminateProcess(GetCurrentProcess(), 0));
  EXPECT_EQ(code, 0u);
  EXPECT_FALSE(TerminateProcess(nullptr, 3));
  // Puts the previous hook back for later tests.
  platform::setTerminateHook(std::move(previous));
}

// A desktop user has no debugger: debug text reaches standard error only when asked.
TEST(NoticesTest, DebugTextReachesStandardErrorOnlyWhenAsked) {
  struct Case {
    const char* variable;  // null: unset
    std::optional<bool> echo;
    bool shown;
  };
  // An explicit echo setting wins over the variable: yes with echo off stays silent, and an unset
  // variable with echo on shows. On its own, the variable shows for 1 and not when unset, empty or
  // 0.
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
    // Text written from inside the log callback is not fed back into it, and after the log is
    // removed c is not delivered, so logged holds only a and b.
    platform::writeDebugText(u"from the log\r\n");
  });
  OutputDebugStringW(u"a\r\n");
  platform::writeDebugText(u"b\r\n");
  platform::setDebugLog(nullptr);
  platform::writeDebugText(u"c\r\n");
  EXPECT_EQ(logged, u"a\r\nb\r\n");
}

// A desktop message box does not wrap: long lines break at spaces, and joined again give the text.
TEST(NoticesTest, MessageBoxLinesBreakAtTheLastSpaceWithinTheWidth) {
  struct Case {
    const char* what;
    std::u16string text;
    std::u16string lines;
  };
  // At width 10, the first ten characters of aaaa bbbb cccc dddd end in a space at index 9, which
  // gives aaaa bbbb. aaaa bbbbb fills exactly ten and breaks at the space after it. A 14-letter
  // word overflows on a line of its own, and a newline starts the count again.
  const Case cases[] = {
      {"short", u"a b c", u"a b c"},
      {"at the last space within", u"aaaa bbbb cccc dddd", u"aaaa bbbb\ncccc dddd"},
      {"a line of the whole width", u"aaaa bbbbb ccc", u"aaaa bbbbb\nccc"},
      {"a longer word stays whole", u"a bbbbbbbbbbbbbb c", u"a\nbbbbbbbbbbbbbb\nc"},
      {"line ends restart the count", u"aaaa\nbbbb cccc dd", u"aaaa\nbbbb cccc\ndd"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    EXPECT_EQ(platform::messageBoxLines(test.text, 10), test.lines);
  }
  const std::u16string message =
      u"Settings and high scores cannot be saved: the folder \"rms\" beside the game cannot be "
      u"written. The game goes on without saving them.";
  const std::u16string lines = platform::messageBoxLines(message);
  std::u16string joined;
  size_t lineCount = 0;
  // Looping while start <= lines.size() reads the last line, which has no newline: find gives npos
  // there, and min turns it into the end.
  for (size_t start = 0; start <= lines.size(); ++lineCount) {
    const size_t end = std::min(lines.find(u'\n', start), lines.size());
    EXPECT_LE(end - start, platform::kMessageBoxColumns);
    if (!joined.empty()) joined += u' ';
    joined.append(lines, start, end - start);
    start = end + 1;
  }
  // Joining with single spaces gives the message back, so each break replaced exactly one space.
  EXPECT_EQ(joined, message);
  EXPECT_EQ(lineCount, 3u);
}

// A desktop box stands centred over the program's window wherever the window is, and as near to
// that as the screen lets it where the window stands at or past the screen's edge.
TEST(NoticesTest, AMessageBoxStandsCentredOverTheWindowOnTheScreen) {
  struct Case {
    const char* what;
    platform::DesktopArea window;
    int boxWidth, boxHeight;
    platform::DesktopArea box;
  };
  const platform::DesktopArea screen{0, 0, 1024, 768};
  // The box is centred on the window, then kept inside the screen. For the middle window, the
  // centre 512, 384 less half the box (204, 50) gives 308, 334. Past the right edge, the centre
  // gives 816, 710, pulled back to 1024 - 408 = 616 and 768 - 100 = 668. A box larger than the
  // screen sits at the origin.
  const Case cases[] = {
      {"a window in the middle", {272, 64, 480, 640}, 408, 100, {308, 334, 408, 100}},
      {"a window at the corner", {0, 0, 480, 640}, 408, 100, {36, 270, 408, 100}},
      {"a box wider than the window", {400, 300, 176, 220}, 408, 100, {284, 360, 408, 100}},
      {"a window past the right edge", {900, 600, 240, 320}, 408, 100, {616, 668, 408, 100}},
      {"a window past the left edge", {-200, -50, 240, 120}, 408, 100, {0, 0, 408, 100}},
      {"a box larger than the screen", {0, 0, 1024, 768}, 1200, 900, {0, 0, 1200, 900}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    EXPECT_EQ(platform::messageBoxArea(test.window, test.boxWidth, test.boxHeight, screen), test.box);
  }
}

// The exit code reads the whole run: an error the program went on after stays a failure
// whatever came later, and warnings alone leave the run a success.
TEST(NoticesTest, TheExitCodeIsAFailureOnceAnyErrorWasToldOrAFailedRunNoted) {
  enum Event { kWarning, kError, kStopAmongOtherFlags, kFailedRun, kClear };
  struct Case {
    const char* what;
    std::vector<Event> events;
    int exitCode;
  };
  const Case cases[] = {
      {"nothing told", {}, 0},
      {"warnings only", {kWarning, kWarning}, 0},
      {"an error", {kError}, 1},
      {"an error, then a warning", {kError, kWarning}, 1},
      {"a warning, then an error", {kWarning, kError}, 1},
      {"an error among warnings", {kWarning, kError, kWarning, kWarning}, 1},
      {"a stop icon beside other flags", {kStopAmongOtherFlags, kWarning}, 1},
      {"a failed run, then a warning", {kFailedRun, kWarning}, 1},
      {"a warning, then a failed run", {kWarning, kFailedRun}, 1},
      {"an error, then a clear, then a warning", {kError, kClear, kWarning}, 0},
      {"a failed run, then a clear", {kFailedRun, kClear}, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    platform::clearNotices();
    for (Event event : test.events) {
      switch (event) {
        case kWarning: MessageBoxW(nullptr, u"saves blocked", u"Warning", MB_OK); break;
        case kError: MessageBoxW(nullptr, u"a tune cannot be read", u"Error!", MB_ICONSTOP); break;
        case kStopAmongOtherFlags:
          // The stop icon must still count as an error when another style bit is set beside it.
          MessageBoxW(nullptr, u"failed", u"Error!", MB_ICONSTOP | 0x1);
          break;
        case kFailedRun: platform::noteFailedRun(); break;
        case kClear: platform::clearNotices(); break;
      }
    }
    // Errors and failed runs stick through later warnings, and only clearNotices brings the code
    // back to 0.
    EXPECT_EQ(platform::runExitCode(), test.exitCode);
  }
  // Leaves no error behind for later tests.
  platform::clearNotices();
}
