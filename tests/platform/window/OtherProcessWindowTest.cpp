#include <SDL.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (ready >= 0) close(ready);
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
// window is active again: exit code 0 when it came to the front in time.
int ownWindowUntilActivated(int ready) {
  TestWindow window(true, u"Owner");
  platform::injectActivation(false);
  signalReady(ready);
  for (Uint32 start = SDL_GetTicks(); GetForegroundWindow() != window.handle(); SDL_Delay(1)) {
    if (SDL_GetTicks() - start > kWaitMs) return 1;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  DestroyWindow(window.handle());
  return 0;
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
  Child first(ownWindowUntilActivated);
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

// Headless processes are private screens: tests running side by side in one folder never
// find each other's windows.
TEST_F(OtherProcessWindowTest, AHeadlessProcessNeitherFindsNorIsFound) {
  Child first(ownWindowUntilActivated);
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
