// The X server may go while the program shows a message box, plays or ends. Each case runs in a
// child process, which the loss may end.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "platform/notices.h"
#include "platform/window_system_loss.h"

namespace {

constexpr int kWentOn = 42;

// The exit code of a child that runs `body` and exits with kWentOn; -1 when a signal ended it.
int exitCodeOf(const std::function<void()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    body();
    std::_Exit(kWentOn);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Lost while a call waits for the server, the program can only end, with the code it would have
// had; lost elsewhere, it goes on and closes as always.
TEST(WindowSystemLossTest, ALossDuringAWaitEndsTheProgramWithTheRunsCode) {
  struct Case {
    const char* name;
    std::optional<UINT> box;  // shown before the loss
    bool waiting;
    int code;
  };
  const Case cases[] = {
      {"no box, waiting", std::nullopt, true, 0},
      {"warning, waiting", MB_OK, true, 0},
      {"error, waiting", MB_ICONSTOP, true, 1},
      {"error, not waiting", MB_ICONSTOP, false, kWentOn},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(exitCodeOf([&] {
                platform::clearNotices();
                platform::watchWindowSystem();
                if (test.box) MessageBoxW(nullptr, u"text", u"caption", *test.box);
                std::optional<platform::WindowSystemWait> wait;
                if (test.waiting) wait.emplace();
                platform::noteWindowSystemLost();
                if (!platform::windowSystemLost()) std::_Exit(3);
              }),
              test.code);
  }
}

// A wait that ended leaves a later loss to the program.
TEST(WindowSystemLossTest, ALossAfterTheWaitIsOnlyNoted) {
  EXPECT_EQ(exitCodeOf([] {
              platform::watchWindowSystem();
              { platform::WindowSystemWait wait; }
              platform::noteWindowSystemLost();
              if (!platform::windowSystemLost()) std::_Exit(3);
            }),
            kWentOn);
}

// SDL shows its message box from a child process, whose connection dies with the server: the
// child ends as a box that failed, and none of the program's exit handlers run in it.
TEST(WindowSystemLossTest, AForkedChildEndsWithoutTheProgramsExitHandlers) {
  EXPECT_EQ(exitCodeOf([] {
              platform::watchWindowSystem();
              std::atexit([] { _exit(4); });
              const int boxCode = exitCodeOf([] {
                platform::noteWindowSystemLost();
                std::exit(3);
              });
              std::_Exit(boxCode);
            }),
            1);
}

}  // namespace
