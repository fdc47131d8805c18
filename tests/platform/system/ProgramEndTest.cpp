// Once a program's end has begun, what it waits for cannot keep the process alive past the limit
// its main asked for. Each case runs in a child, which the limit ends.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/notices.h"
#include "platform/program_end.h"

namespace {

// What a child exits with when nothing ended it first; it waits that long for a teardown that
// never finishes, far past any limit.
constexpr int kWentOn = 42;
constexpr auto kForEver = std::chrono::seconds(60);

int exitCodeOfChild(bool failedRun) {
  const pid_t pid = fork();
  if (pid == 0) {
    platform::clearNotices();
    if (failedRun) platform::noteFailedRun();
    platform::limitProgramEnd(std::chrono::milliseconds(0));
    platform::programEndBegins();
    std::this_thread::sleep_for(kForEver);
    std::_Exit(kWentOn);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(ProgramEndTest, AnEndThatWaitsForEverEndsWithTheRunsExitCode) {
  EXPECT_EQ(exitCodeOfChild(false), 0);
  EXPECT_EQ(exitCodeOfChild(true), 1);
}

}  // namespace
