// Once a program's end has begun, what it waits for cannot keep the process alive past the limit
// its main asked for, and a save under way when the limit passes is finished first. Each case runs
// in a child, which the limit ends.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

#include "platform/notices.h"
#include "platform/program_end.h"

namespace {

// What a child exits with when nothing ended it first; it waits that long for a teardown that
// never finishes, far past any limit.
constexpr int kWentOn = 42;
constexpr auto kForEver = std::chrono::seconds(60);

constexpr auto kLimit = std::chrono::milliseconds(50);

struct Case {
  const char* end;
  bool failedRun;
  bool saveUnderWay;
  int exitCode;
};

struct ChildEnd {
  int exitCode = -1;
  // What the child wrote before it ended: "saved" once a save under way is finished.
  std::string left;
};

ChildEnd endOfChild(const Case& test) {
  int marks[2];
  if (pipe(marks) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(marks[0]);
    platform::clearNotices();
    if (test.failedRun) platform::noteFailedRun();
    platform::limitProgramEnd(kLimit);
    if (test.saveUnderWay) {
      std::promise<void> begun;
      std::future<void> saving = begun.get_future();
      // Held for ten times the limit: a sleep lasts at least what it asks, so the limit passes
      // while the save is under way.
      std::thread([&begun, mark = marks[1]] {
        const platform::SaveInProgress save;
        begun.set_value();
        std::this_thread::sleep_for(10 * kLimit);
        if (write(mark, "saved", 5) != 5) std::_Exit(kWentOn + 1);
      }).detach();
      saving.wait();
    }
    platform::programEndBegins();
    std::this_thread::sleep_for(kForEver);
    std::_Exit(kWentOn);
  }
  close(marks[1]);
  ChildEnd end;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    end.exitCode = WEXITSTATUS(status);
  char bytes[16];
  for (ssize_t got; (got = read(marks[0], bytes, sizeof bytes)) > 0;) end.left.append(bytes, got);
  close(marks[0]);
  return end;
}

TEST(ProgramEndTest, AnEndThatWaitsForEverEndsWithTheRunsExitCodeOnceNoSaveIsUnderWay) {
  const Case cases[] = {
      {"a run that went well", false, false, 0},
      {"a failed run", true, false, 1},
      {"a failed run with a save under way", true, true, 1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.end);
    const ChildEnd end = endOfChild(test);
    EXPECT_EQ(end.exitCode, test.exitCode);
    EXPECT_EQ(end.left, test.saveUnderWay ? "saved" : "")
        << "the end did not wait for the save under way";
  }
}

}  // namespace
