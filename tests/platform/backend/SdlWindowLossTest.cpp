// The X server may go while the SDL window is up. Each case runs the window in a child process
// on an X server of its own, which the test ends under it; the cases are skipped where no Xvfb
// is installed.
#include <fcntl.h>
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

namespace {

constexpr int kWentOnNoting = 42;
constexpr int kWentOnUnaware = 43;

// A virtual X server, ended on demand.
class XServer {
 public:
  XServer() {
    int ready[2];
    if (pipe(ready) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      close(ready[0]);
      const std::string told = std::to_string(ready[1]);
      dup2(open("/dev/null", O_WRONLY), STDERR_FILENO);
      execlp("Xvfb", "Xvfb", "-displayfd", told.c_str(), "-nolisten", "tcp", nullptr);
      _exit(127);
    }
    close(ready[1]);
    // The server writes its display's number once it takes connections; an end of file is a
    // server that could not start.
    std::string number;
    for (char c; read(ready[0], &c, 1) == 1 && c != '\n';) number += c;
    close(ready[0]);
    if (!number.empty()) m_name = ":" + number;
  }
  ~XServer() { end(); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // Empty where the server did not start.
  const std::string& name() const { return m_name; }

  void end() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = 0;
  }

 private:
  pid_t m_pid = 0;
  std::string m_name;
};

// Runs a window on `server` in a child, ends the server, and then runs `afterwards` there. The
// child's exit code: kWentOnNoting or kWentOnUnaware when it went on and had or had not noted
// the loss; -1 when it did not end within a generous limit or a signal ended it.
int afterTheServerWent(XServer& server, const std::function<void()>& afterwards) {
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
    TestWindow hidden(false);  // so that showing a window is not passed over as done already
    char signal = 0;
    if (write(up[1], &signal, 1) != 1 || read(gone[0], &signal, 1) != 1) _exit(2);
    afterwards();
    std::_Exit(platform::windowSystemLost() ? kWentOnNoting : kWentOnUnaware);
  }
  char signal = 0;
  if (read(up[0], &signal, 1) == 1) {
    server.end();
    [[maybe_unused]] const ssize_t told = write(gone[1], &signal, 1);
  }
  for (int fd : {up[0], up[1], gone[0], gone[1]}) close(fd);
  // A window waiting for a server that is gone waits for ever.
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
// down; the X calls that wait for the server's answer are then left out, and the program goes
// on to close as it always does.
TEST(SdlWindowLossTest, AServerThatWentIsNotedAndNotWaitedFor) {
  struct Case {
    const char* name;
    std::function<void()> afterwards;
  };
  const Case cases[] = {
      {"a box returns", showBox},
      {"the window is torn down", platform::useHeadlessBackend},
      {"the window is shown after a box",
       [] {
         showBox();
         TestWindow shown;
       }},
      {"the window is torn down after a box",
       [] {
         showBox();
         platform::useHeadlessBackend();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XServer server;
    if (server.name().empty()) GTEST_SKIP() << "Xvfb is not installed";
    EXPECT_EQ(afterTheServerWent(server, c.afterwards), kWentOnNoting);
  }
}

}  // namespace
