#include "quit_signals.h"

#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "../backend/backend.h"
#include "platform/input.h"
#include "platform/notices.h"
#include "platform/program_end.h"
#include "platform/quit_signals.h"
#include "platform/time.h"

namespace platform {

namespace {

// The handler only notes the request: the message loop, which looks far more often than a
// person notices, closes the window outside the handler.
std::atomic<bool> g_quitRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// While not negative, nothing would serve a request for long: the handler ends the program
// itself, with this exit code.
std::atomic<int> g_endAtOnce{-1};
static_assert(std::atomic<int>::is_always_lock_free);

// Posted by the handler for each request; the stop watch waits on it.
sem_t g_stopAsked;
bool g_stopAskedReady = false;
// The process whose stop watch runs: a forked child has none until it starts its own.
std::atomic<pid_t> g_watchedProcess{0};

void noteQuit(int) {
  if (const int code = g_endAtOnce; code >= 0) _exit(code);
  g_quitRequested = true;
  sem_post(&g_stopAsked);
}

// The loop may never come to serve a request: the thread it runs on waits for a window system
// that stopped answering, or for anything else. Unless the program's end, which has a limit of
// its own, begins within the stop bound after the request, the process ends here, with the
// run's code and no kept file half written.
void watchForStops() {
  while (sem_wait(&g_stopAsked) != 0) {
  }
  const uint64_t askedAt = currentClock().elapsedMicroseconds();
  const uint64_t bound = std::chrono::microseconds(kStopBound).count();
  while (!programEndBegun()) {
    const uint64_t now = currentClock().elapsedMicroseconds();
    if (now >= askedAt && now - askedAt >= bound) endProcessKeepingSaves(runExitCode());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

void closeOnQuitSignals() {
  if (!g_stopAskedReady) g_stopAskedReady = sem_init(&g_stopAsked, 0, 0) == 0;
  if (const pid_t self = getpid(); g_watchedProcess.exchange(self) != self)
    std::thread(watchForStops).detach();
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = noteQuit;
    sigemptyset(&action.sa_mask);
    // Asked again, the program ends at once: a way out when the close itself hangs.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(signal, &action, nullptr);
  }
}

void serveQuitSignals() {
  // A plain load first: the loop calls this on every poll.
  if (g_quitRequested.load(std::memory_order_relaxed) && g_quitRequested.exchange(false))
    injectClose();
}

// A close of the window becomes such a request too: nothing else would see it before the loop
// runs again.
bool quitSignalPending() {
  if (!g_quitRequested.load(std::memory_order_relaxed) && currentScreenBackend().takeCloseRequest())
    g_quitRequested = true;
  return g_quitRequested.load(std::memory_order_relaxed);
}

QuitSignalsEndAtOnce::QuitSignalsEndAtOnce(int exitCode) {
  // A box may be shown by a child process (SDL forks one on X11): it goes with the program.
  [[maybe_unused]] static const bool childGoesToo = pthread_atfork(nullptr, nullptr, [] {
    if (g_endAtOnce >= 0) prctl(PR_SET_PDEATHSIG, SIGKILL);
  }) == 0;
  g_endAtOnce = exitCode;
  if (g_quitRequested) _exit(exitCode);
}

QuitSignalsEndAtOnce::~QuitSignalsEndAtOnce() { g_endAtOnce = -1; }

}  // namespace platform
