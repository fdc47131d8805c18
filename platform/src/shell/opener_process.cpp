#include "opener_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>

#include "platform/shell.h"
#include "platform/text.h"
#include "platform/threads.h"

extern char** environ;

namespace platform {

namespace {

// Shared with the thread that reaps the child, which may outlive the handle.
struct Ending {
  Ending() : ended(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~Ending() { CloseHandle(ended); }
  Ending(const Ending&) = delete;
  Ending& operator=(const Ending&) = delete;

  HANDLE ended;
  std::atomic<DWORD> exitCode{STILL_ACTIVE};
};

// A shell's way of telling a child that a signal ended: never 0, so never a success.
constexpr DWORD kSignalledBase = 128;

DWORD exitCodeOf(int status) {
  if (WIFEXITED(status)) return static_cast<DWORD>(WEXITSTATUS(status));
  return kSignalledBase + static_cast<DWORD>(WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

class OpenerProcess : public Waitable {
 public:
  explicit OpenerProcess(pid_t child) : m_ending(std::make_shared<Ending>()) {
    // Reaped on a thread of its own, so that nobody waits for the desktop unless asked to.
    std::thread([child, ending = m_ending] {
      int status = 0;
      pid_t reaped;
      while ((reaped = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
      }
      // An end that cannot be learnt is no success.
      ending->exitCode = reaped == child ? exitCodeOf(status) : kSignalledBase;
      EventModify(ending->ended, EVENT_SET);
    }).detach();
  }

  DWORD wait(DWORD milliseconds) override {
    return WaitForSingleObject(m_ending->ended, milliseconds);
  }
  DWORD exitCode() const { return m_ending->exitCode; }

 private:
  std::shared_ptr<Ending> m_ending;
};

}  // namespace

// Started without a shell, so nothing in the file is ever interpreted as a command. The opener
// and the browser it starts get the signals as a program started afresh has them: none blocked,
// and SIGPIPE, which this program ignores, back at its default, since exec keeps what is ignored.
HANDLE startOpener(const std::u16string& file) {
  std::string argument = text::toUtf8(file);
  char program[] = "xdg-open";
  char* argv[] = {program, argument.data(), nullptr};
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t child = 0;
  const int failure = posix_spawnp(&child, program, nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (failure != 0) return nullptr;
  return (new OpenerProcess(child))->handle();
}

}  // namespace platform

BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode) {
  auto* opener = platform::kernelObjectAs<platform::OpenerProcess>(process);
  if (!opener || !exitCode) return FALSE;
  *exitCode = opener->exitCode();
  return TRUE;
}
