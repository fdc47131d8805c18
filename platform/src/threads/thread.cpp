#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>

#include "platform/threads.h"
#include "platform/time.h"
#include "suspension.h"

namespace platform {

namespace {

// Shared by the handle and the running thread, so either may go first.
struct ThreadState {
  std::mutex mutex;
  std::condition_variable changed;
  DWORD suspendCount = 0;
  bool finished = false;
};

thread_local ThreadState* t_current = nullptr;

std::atomic<DWORD> g_nextThreadId{1};

// How often a timed wait reads the clock again: a fake one is moved without telling waiters.
constexpr std::chrono::microseconds kClockLook{1000};

class ThreadObject : public Waitable {
 public:
  ThreadObject(LPTHREAD_START_ROUTINE start, LPVOID parameter, bool suspended)
      : m_state(std::make_shared<ThreadState>()) {
    m_state->suspendCount = suspended ? 1 : 0;
    m_thread = std::thread([state = m_state, start, parameter] {
      t_current = state.get();
      passSuspendGate();
      start(parameter);
      std::lock_guard guard(state->mutex);
      state->finished = true;
      state->changed.notify_all();
    });
  }

  ~ThreadObject() override {
    bool finished;
    {
      std::lock_guard guard(m_state->mutex);
      finished = m_state->finished;
    }
    if (finished && m_thread.get_id() != std::this_thread::get_id()) {
      m_thread.join();
    } else {
      m_thread.detach();
    }
  }

  DWORD wait(DWORD milliseconds) override {
    std::unique_lock guard(m_state->mutex);
    auto done = [this] { return m_state->finished; };
    if (milliseconds == INFINITE) {
      m_state->changed.wait(guard, done);
      return WAIT_OBJECT_0;
    }
    // Timed on the program's clock, as a sleep is: under a clock that stands still, a limit on
    // the wait for a thread never runs out, so code that gives up on a thread only after a while
    // shows it instead of passing as merely slow.
    Clock& clock = currentClock();
    const uint64_t limit = clock.elapsedMicroseconds() + uint64_t{milliseconds} * 1000;
    while (!done()) {
      const uint64_t now = clock.elapsedMicroseconds();
      if (now >= limit) return WAIT_TIMEOUT;
      m_state->changed.wait_for(guard, std::min(std::chrono::microseconds(limit - now), kClockLook));
    }
    return WAIT_OBJECT_0;
  }

  DWORD suspend() {
    std::lock_guard guard(m_state->mutex);
    return m_state->suspendCount++;
  }

  DWORD resume() {
    std::lock_guard guard(m_state->mutex);
    DWORD previous = m_state->suspendCount;
    if (previous > 0 && --m_state->suspendCount == 0) m_state->changed.notify_all();
    return previous;
  }

 private:
  std::shared_ptr<ThreadState> m_state;
  std::thread m_thread;
};

}  // namespace

void passSuspendGate() {
  if (!t_current) return;
  std::unique_lock guard(t_current->mutex);
  t_current->changed.wait(guard, [] { return t_current->suspendCount == 0; });
}

bool suspendRequested() {
  if (!t_current) return false;
  std::lock_guard guard(t_current->mutex);
  return t_current->suspendCount > 0;
}

}  // namespace platform

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, DWORD, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, DWORD* threadId) {
  if (!start) return nullptr;
  auto* thread =
      new platform::ThreadObject(start, parameter, (creationFlags & CREATE_SUSPENDED) != 0);
  if (threadId) *threadId = platform::g_nextThreadId++;
  return thread->handle();
}

BOOL SetThreadPriority(HANDLE thread, int) {
  return platform::kernelObjectAs<platform::ThreadObject>(thread) ? TRUE : FALSE;
}

DWORD SuspendThread(HANDLE thread) {
  auto* object = platform::kernelObjectAs<platform::ThreadObject>(thread);
  return object ? object->suspend() : 0xFFFFFFFF;
}

DWORD ResumeThread(HANDLE thread) {
  auto* object = platform::kernelObjectAs<platform::ThreadObject>(thread);
  return object ? object->resume() : 0xFFFFFFFF;
}
