// The X server, or the program's window on it, may go while the SDL window is up. Each case runs
// the window in a child process on an X server of its own, which the test ends or destroys the
// window on; the cases are skipped where no Xvfb is installed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "platform/backend.h"
#include "platform/notices.h"
#include "platform/window.h"
#include "platform/window_system_loss.h"
#include "support/TestWindow.h"
#include "support/XServer.h"

namespace {

constexpr int kWentOnNoting = 42;
constexpr int kWentOnUnaware = 43;

enum class Loss { ServerEnds, WindowDestroyed };

// Pumps the window's messages until the program is asked to close, which it is once it found
// its window gone; false after a generous limit.
bool closeAsked() {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (; std::chrono::steady_clock::now() < limit;
       std::this_thread::sleep_for(std::chrono::milliseconds(1))) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    if (!TestWindow::messagesOf(WM_CLOSE).empty()) return true;
  }
  return false;
}

// Runs a window on `server` in a child, brings about `loss`, and then runs `afterwards` there.
// The child's exit code: kWentOnNoting or kWentOnUnaware when it went on and had or had not noted
// the loss; -1 when it did not end within a generous limit or a signal ended it.
int afterTheLoss(XServer& server, Loss loss, const std::function<void()>& afterwards) {
  int up[2];
  int gone[2];
  if (pipe(up) != 0 || pipe(gone) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    setenv("DISPLAY", server.name().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    platform::clearNotices();
    if (!platform::useSdlBackend()) _exit(2);
    // Hidden, so that showing a window is not passed over as done already; in front, so that
    // it is the one asked to close.
    TestWindow hidden(false);
    SetForegroundWindow(hidden.handle());
    char signal = 0;
    if (write(up[1], &signal, 1) != 1 || read(gone[0], &signal, 1) != 1) _exit(2);
    afterwards();
    const bool noted = loss == Loss::ServerEnds ? platform::windowSystemLost() : closeAsked();
    std::_Exit(noted ? kWentOnNoting : kWentOnUnaware);
  }
  // The child's ends alone stay open in it, so that a child that ended early is read as such.
  close(up[1]);
  close(gone[0]);
  char signal = 0;
  if (read(up[0], &signal, 1) == 1) {
    if (loss == Loss::ServerEnds)
      server.end();
    else
      server.destroyWindows();
    [[maybe_unused]] const ssize_t told = write(gone[1], &signal, 1);
  }
  close(up[0]);
  close(gone[1]);
  // A call waiting for a window or a server that is gone waits for ever.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > limit) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void showBox() { MessageBoxW(nullptr, u"text", u"caption", MB_OK); }

// The program learns of a server that went while it showed a box, or as it tears its window
// down, and of a window another client destroyed among the desktop's events; the X calls that
// wait for the server's answer about the window are then left out, and the program goes on to
// close as it always does.
TEST(SdlWindowLossTest, ALossIsNotedAndNotWaitedFor) {
  struct Case {
    const char* name;
    Loss loss;
    std::function<void()> afterwards;
  };
  const Case cases[] = {
      {"server gone, a box returns", Loss::ServerEnds, showBox},
      {"server gone, the window is torn down", Loss::ServerEnds, platform::useHeadlessBackend},
      {"server gone, a window shown after a box", Loss::ServerEnds,
       [] {
         showBox();
         TestWindow shown;
       }},
      {"server gone, the window torn down after a box", Loss::ServerEnds,
       [] {
         showBox();
         platform::useHeadlessBackend();
       }},
      {"window destroyed, then shown", Loss::WindowDestroyed,
       [] {
         closeAsked();
         TestWindow shown;
       }},
      {"window destroyed, then torn down", Loss::WindowDestroyed,
       [] {
         closeAsked();
         platform::useHeadlessBackend();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XServer server;
    if (server.name().empty()) GTEST_SKIP() << "Xvfb is not installed";
    EXPECT_EQ(afterTheLoss(server, c.loss, c.afterwards), kWentOnNoting);
  }
}

}  // namespace
