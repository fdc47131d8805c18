// Quit signals reach the program as a close of its window, through the message loop; asked a
// second time the process ends at once, and a signal that was ignored stays ignored. Each case
// runs in a child, whose signals the test may change.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "platform/backend.h"
#include "platform/notices.h"
#include "platform/quit_signals.h"
#include "support/TestWindow.h"

namespace {

bool closeArrives(HWND window) {
  MSG message;
  for (int turn = 0; turn < 100 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++turn)
    if (message.hwnd == window && message.message == WM_CLOSE) return true;
  return false;
}

struct Ending {
  bool closed = false;  // the window got its close after the first signal
  int endedBy = 0;      // the signal that ended the child; 0: it exited
};

// The child raises `signal`, looks for the close, then raises it again.
Ending runChild(int signal, bool ignoredBefore) {
  int report[2];
  if (pipe(report) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    ::signal(signal, ignoredBefore ? SIG_IGN : SIG_DFL);
    platform::useHeadlessBackend();
    TestWindow window;
    platform::closeOnQuitSignals();
    raise(signal);
    const char closed = closeArrives(window.handle()) ? 1 : 0;
    if (write(report[1], &closed, 1) != 1) _exit(1);
    raise(signal);
    _exit(0);
  }
  close(report[1]);
  Ending ending;
  char closed = 0;
  ending.closed = read(report[0], &closed, 1) == 1 && closed;
  close(report[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) ending.endedBy = WTERMSIG(status);
  return ending;
}

TEST(QuitSignalsTest, AQuitSignalClosesTheWindowAndTheSameSignalAgainEndsTheProcess) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const Ending ending = runChild(signal, false);
    EXPECT_TRUE(ending.closed);
    EXPECT_EQ(ending.endedBy, signal);
  }
}

TEST(QuitSignalsTest, ASignalIgnoredAtTheStartStaysIgnored) {
  const Ending ending = runChild(SIGHUP, true);
  EXPECT_FALSE(ending.closed);
  EXPECT_EQ(ending.endedBy, 0);
}

// A message box waits for its user, and no loop serves a quit signal meanwhile: a signal that
// came ends the program once the box would wait, with a failure's exit code (the box told it).
TEST(QuitSignalsTest, AQuitSignalEndsTheProgramInsteadOfAMessageBoxWaiting) {
  const pid_t pid = fork();
  if (pid == 0) {
    ::signal(SIGTERM, SIG_DFL);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!platform::useSdlBackend()) _exit(2);
    platform::closeOnQuitSignals();
    raise(SIGTERM);
    MessageBoxW(nullptr, u"failed", u"Error!", MB_ICONSTOP);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
}

}  // namespace
