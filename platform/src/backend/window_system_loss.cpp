#include "platform/window_system_loss.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/notices.h"

namespace platform {

namespace {

std::atomic<pid_t> g_program{0};
std::atomic<bool> g_lost{false};
// While not negative, a call waits for the window system: the code the program ends with.
std::atomic<int> g_endCode{-1};

}  // namespace

void watchWindowSystem() {
  g_program = getpid();
  g_lost = false;
}

void noteWindowSystemLost() {
  // The child's stdio buffers and exit handlers are copies of the program's: neither may run.
  if (getpid() != g_program) _exit(1);
  g_lost = true;
  if (const int code = g_endCode; code >= 0) {
    std::fflush(nullptr);
    std::_Exit(code);
  }
}

bool windowSystemLost() { return g_lost; }

WindowSystemWait::WindowSystemWait() { g_endCode = runExitCode(); }
WindowSystemWait::~WindowSystemWait() { g_endCode = -1; }

}  // namespace platform
