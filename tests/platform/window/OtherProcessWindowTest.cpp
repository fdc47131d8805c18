#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/input.h"
#include "platform/window.h"
#include "support/Patience.h"
#include "support/TempProgramFolder.h"
#include "support/TestWindow.h"

// Two processes of one program folder on the desktop (SDL's dummy driver): the second finds
// the first one's window by class and title and brings it to the front.
namespace {

constexpr int kWaitMs = std::chrono::milliseconds(kPatience).count();

HWND withOwnedBit(HWND window) {
  return reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(window) | 1);
}

// A process on the desktop: `body` runs in a child, which writes one byte to say it is ready.
struct Child {
  pid_t pid = -1;
  int ready = -1;

  explicit Child(const std::function<int(int ready)>& body) {
    int ends[2];
    if (pipe(ends) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(ends[0]);
      setenv("SDL_VIDEODRIVER", "dummy", 0);
      _exit(platform::useSdlBackend() ? body(ends[1]) : 2);
    }
    close(ends[1]);
    ready = ends[0];
  }
  ~Child() {
    end();
    if (ready >= 0) close(ready);
  }

  void end() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }

  bool awaitReady() const {
    pollfd wait{ready, POLLIN, 0};
    char byte;
    return poll(&wait, 1, kWaitMs) == 1 && read(ready, &byte, 1) == 1;
  }
  // The exit code, or -1 when the child did not exit by itself.
  int finish() {
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

void signalReady(int ready) {
  const char byte = 'R';
  if (write(ready, &byte, 1) != 1) _exit(3);
}

// Shows a window titled "Owner", gives up the foreground and serves its messages until the
// window is active again: exit code 0 when it came to the front in time. Each pass of its loop,
// a millisecond or more, writes a byte to `passes` when given.
int ownWindowUntilActivated(int ready, int passes = -1) {
  TestWindow window(true, u"Owner");
  platform::injectActivation(false);
  signalReady(ready);
  for (Uint32 start = SDL_GetTicks(); GetForegroundWindow() != window.handle(); SDL_Delay(1)) {
    if (SDL_GetTicks() - start > kWaitMs) return 1;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    if (passes >= 0 && write(passes, "p", 1) != 1 && errno != EAGAIN) return 3;
  }
  DestroyWindow(window.handle());
  return 0;
}

// Runs `body` in a child that this process traces, holding it as strace's delays do: the first
// write or send after the child writes to `ready` waits, at its entry, until `whileHeld` has run.
// The child's exit code, or minus the signal that ended it.
int runHoldingTheRequest(const std::function<int(int ready)>& body,
                         const std::function<void()>& whileHeld) {
  int ends[2];
  if (pipe(ends) != 0) return -1000;
  const pid_t pid = fork();
  if (pid == 0) {
    close(ends[0]);
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    raise(SIGSTOP);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    _exit(platform::useSdlBackend() ? body(ends[1]) : 2);
  }
  int status = 0;
  waitpid(pid, &status, 0);  // its SIGSTOP
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  bool asking = false;
  bool held = false;
  int pending = 0;  // a signal the child is to get
  for (;;) {
    ptrace(held ? PTRACE_CONT : PTRACE_SYSCALL, pid, nullptr,
           reinterpret_cast<void*>(static_cast<intptr_t>(pending)));
    if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) break;
    pending = WSTOPSIG(status) == (SIGTRAP | 0x80) ? 0 : WSTOPSIG(status);
    if (pending != 0 || held) continue;
    __ptrace_syscall_info call{};
    ptrace(PTRACE_GET_SYSCALL_INFO, pid, reinterpret_cast<void*>(sizeof call), &call);
    if (call.op != PTRACE_SYSCALL_INFO_ENTRY) continue;
    if (call.entry.nr != SYS_write && call.entry.nr != SYS_sendto) continue;
    if (asking) {
      whileHeld();
      held = true;
    }
    asking = call.entry.args[0] == static_cast<uint64_t>(ends[1]);
  }
  close(ends[0]);
  close(ends[1]);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return WIFSIGNALED(status) ? -WTERMSIG(status) : -1000;
}

class OtherProcessWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_TRUE(platform::useSdlBackend());
  }
  void TearDown() override { platform::useHeadlessBackend(); }

  TempProgramFolder folder;
};

TEST_F(OtherProcessWindowTest, ASecondProcessBringsTheFirstWindowToTheFrontUntilItIsGone) {
  Child first([](int ready) { return ownWindowUntilActivated(ready); });
  ASSERT_TRUE(first.awaitReady());
  HWND found = FindWindowW(u"testwindow", u"Owner");
  ASSERT_NE(found, nullptr);
  EXPECT_FALSE(IsWindow(found)) << "no window of this process";
  EXPECT_EQ(FindWindowW(u"TestWindow", u"Other"), nullptr);
  EXPECT_EQ(FindWindowW(u"TestWindow", u"Owner"), found) << "one handle per window";

  TempProgramFolder elsewhere;
  EXPECT_EQ(FindWindowW(u"TestWindow", u"Owner"), nullptr) << "another program folder";
  platform::setProgramFolder(folder.path().string());

  EXPECT_TRUE(SetForegroundWindow(withOwnedBit(found)));
  EXPECT_EQ(first.finish(), 0) << "the first window came to the front";
  EXPECT_EQ(FindWindowW(u"TestWindow", u"Owner"), nullptr) << "a destroyed window is gone";
  EXPECT_FALSE(SetForegroundWindow(found));
}

// A killed process leaves its files behind: they find nothing, and the next window takes the
// name over.
TEST_F(OtherProcessWindowTest, AKilledProcessLeavesNothingToFindAndItsNameIsFreeAgain) {
  {
    Child killed([](int ready) {
      TestWindow window(true, u"Owner");
      signalReady(ready);
      pause();
      return 0;
    });
    ASSERT_TRUE(killed.awaitReady());
    ASSERT_NE(FindWindowW(u"TestWindow", u"Owner"), nullptr);
  }
  EXPECT_EQ(FindWindowW(u"TestWindow", u"Owner"), nullptr);

  TestWindow window(true, u"Owner");
  Child second([](int ready) {
    signalReady(ready);
    HWND found = FindWindowW(u"TestWindow", u"Owner");
    return found && !IsWindow(found) ? 0 : 1;
  });
  ASSERT_TRUE(second.awaitReady());
  EXPECT_EQ(second.finish(), 0) << "the window of this process is found from another";
}

// Processes that start at the same moment each look for the window and make their own when
// they find none: exactly one makes it, the others find it and bring it to the front.
TEST_F(OtherProcessWindowTest, OfProcessesThatLookAtOnceExactlyOneMakesTheWindow) {
  constexpr int kRounds = 5;
  constexpr int kProcesses = 4;
  constexpr int kGaveWay = 10;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<std::unique_ptr<Child>> children;
    for (int i = 0; i < kProcesses; ++i) {
      children.push_back(std::make_unique<Child>([&](int) {
        close(go[1]);
        char byte;
        if (read(go[0], &byte, 1) != 0) return 3;
        if (HWND running = FindWindowW(u"TestWindow", u"Owner")) {
          return SetForegroundWindow(withOwnedBit(running)) ? kGaveWay : 4;
        }
        TestWindow window(true, u"Owner");
        for (;;) {
          MSG message;
          while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
          SDL_Delay(1);
        }
      }));
    }
    close(go[0]);
    close(go[1]);  // all of them go
    int gaveWay = 0;
    for (Uint32 start = SDL_GetTicks();
         gaveWay < kProcesses - 1 && SDL_GetTicks() - start < 2 * kWaitMs; SDL_Delay(1)) {
      for (auto& child : children) {
        int status = 0;
        if (child->pid < 0 || waitpid(child->pid, &status, WNOHANG) != child->pid) continue;
        child->pid = -1;
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, kGaveWay);
        ++gaveWay;
      }
    }
    EXPECT_EQ(gaveWay, kProcesses - 1) << "more than one made its window";
    SDL_Delay(20);
    int running = 0;
    for (auto& child : children) {
      if (child->pid > 0 && waitpid(child->pid, nullptr, WNOHANG) == child->pid) child->pid = -1;
      running += child->pid > 0;
    }
    EXPECT_EQ(running, 1) << "the window's maker runs on";
  }
}

// Waits for `count` passes of a loop that writes a byte to `passes` each time, from now on.
bool awaitPasses(int passes, int count) {
  char bytes[256];
  while (read(passes, bytes, sizeof bytes) > 0) {
  }
  for (int seen = 0; seen < count;) {
    pollfd wait{passes, POLLIN, 0};
    if (poll(&wait, 1, kWaitMs) != 1) return false;
    seen += std::max<int>(0, read(passes, bytes, 1));
  }
  return true;
}

// A second start held at its request, as on a machine too busy to run it, while the first runs
// its loop many times or ends: the request still brings the first window to the front when it
// comes, and one that finds the connection closed ends by itself, not by SIGPIPE.
TEST_F(OtherProcessWindowTest, ASecondStartHeldAtItsRequestBringsTheFirstForwardOrEndsByItself) {
  constexpr int kBrought = 10;
  constexpr int kNotBrought = 11;
  // Each pass takes a millisecond or more, and requests are served every few milliseconds.
  constexpr int kPasses = 50;
  int passes[2];
  ASSERT_EQ(pipe2(passes, O_NONBLOCK | O_CLOEXEC), 0);
  struct Case {
    const char* what;
    bool firstRuns;
    int secondEnds;
  };
  for (const Case& test : {Case{"the first runs on", true, kBrought},
                           Case{"the first is gone", false, kNotBrought}}) {
    SCOPED_TRACE(test.what);
    Child first([&](int ready) { return ownWindowUntilActivated(ready, passes[1]); });
    ASSERT_TRUE(first.awaitReady());
    const int secondEnds = runHoldingTheRequest(
        [&](int ready) {
          signal(SIGPIPE, SIG_DFL);
          HWND found = FindWindowW(u"TestWindow", u"Owner");
          if (!found) return 3;
          signalReady(ready);
          return SetForegroundWindow(withOwnedBit(found)) ? kBrought : kNotBrought;
        },
        [&] {
          if (test.firstRuns) {
            EXPECT_TRUE(awaitPasses(passes[0], kPasses));
          } else {
            first.end();
          }
        });
    EXPECT_EQ(secondEnds, test.secondEnds) << "negative: ended by that signal";
    if (test.firstRuns) {
      EXPECT_EQ(first.finish(), 0) << "the first window came to the front";
    }
  }
  close(passes[0]);
  close(passes[1]);
}

// Headless processes are private screens: tests running side by side in one folder never
// find each other's windows.
TEST_F(OtherProcessWindowTest, AHeadlessProcessNeitherFindsNorIsFound) {
  Child first([](int ready) { return ownWindowUntilActivated(ready); });
  ASSERT_TRUE(first.awaitReady());
  platform::useHeadlessBackend();
  EXPECT_EQ(FindWindowW(u"TestWindow", u"Owner"), nullptr);
  TestWindow window(true, u"Headless");
  Child second([](int ready) {
    signalReady(ready);
    return FindWindowW(u"TestWindow", u"Headless") ? 1 : 0;
  });
  ASSERT_TRUE(second.awaitReady());
  EXPECT_EQ(second.finish(), 0);

  ASSERT_TRUE(platform::useSdlBackend());
  SetForegroundWindow(FindWindowW(u"TestWindow", u"Owner"));
  EXPECT_EQ(first.finish(), 0);
}

}  // namespace
