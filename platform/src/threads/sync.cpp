/*
 * Provides Windows-style semaphores, events, waits and critical sections built on std::mutex and
 * condition variables. Each waitable object keeps its own mutex and condition variable. The shared
 * waitFor helper blocks until its predicate holds and then consumes the signal under the same
 * lock, so two waiters cannot both take one count. WaitForSingleObject and EnterCriticalSection
 * pass the calling thread's suspend gate first, so a suspended thread made by CreateThread does
 * not run on.
 */
#include <chrono>
#include <condition_variable>

#include "platform/threads.h"
#include "suspension.h"

namespace platform {

namespace {

// Waits on `changed` until `ready` holds, then lets `consume` take the signal.
template <class Ready, class Consume>
DWORD waitFor(std::mutex& mutex, std::condition_variable& changed, DWORD milliseconds,
              Ready ready, Consume consume) {
  std::unique_lock guard(mutex);
  if (milliseconds == INFINITE) {
    changed.wait(guard, ready);
  } else if (!changed.wait_for(guard, std::chrono::milliseconds(milliseconds), ready)) {
    return WAIT_TIMEOUT;
  }
  // Runs under the lock that saw the predicate hold, so no other waiter can take the same signal
  // in between.
  consume();
  return WAIT_OBJECT_0;
}

class Semaphore : public Waitable {
 public:
  Semaphore(LONG count, LONG maximum) : m_count(count), m_maximum(maximum) {}

  DWORD wait(DWORD milliseconds) override {
    // Each successful wait takes one count.
    return waitFor(m_mutex, m_changed, milliseconds, [this] { return m_count > 0; },
                   [this] { --m_count; });
  }

  bool release(LONG count, LONG* previous) {
    std::lock_guard guard(m_mutex);
    // A release that would pass the maximum is refused: with count 3 and maximum 5, at most 2 may
    // be released. On failure nothing changes, *previous included.
    if (count <= 0 || count > m_maximum - m_count) return false;
    if (previous) *previous = m_count;
    m_count += count;
    // Notifies all waiters because a release of several counts can satisfy several of them.
    m_changed.notify_all();
    return true;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  LONG m_count;
  LONG m_maximum;
};

class Event : public Waitable {
 public:
  Event(bool manualReset, bool signalled) : m_manualReset(manualReset), m_signalled(signalled) {}

  DWORD wait(DWORD milliseconds) override {
    // A manual-reset event stays signalled after a wait. An auto-reset event is cleared by the
    // waiter that takes it, so each set lets one waiter pass.
    return waitFor(m_mutex, m_changed, milliseconds, [this] { return m_signalled; },
                   [this] { m_signalled = m_manualReset; });
  }

  bool modify(DWORD function) {
    std::lock_guard guard(m_mutex);
    switch (function) {
      case EVENT_SET:
        m_signalled = true;
        m_changed.notify_all();
        return true;
      case EVENT_RESET:
        // No notification is needed, since no waiter waits to see the event unsignalled.
        m_signalled = false;
        return true;
      default:
        return false;
    }
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_manualReset;
  bool m_signalled;
};

}  // namespace

}  // namespace platform

HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCWSTR) {
  // Only 0 <= initial <= maximum with maximum > 0 gives a handle; anything else gives null.
  if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) return nullptr;
  return (new platform::Semaphore(initialCount, maximumCount))->handle();
}

BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount) {
  auto* object = platform::kernelObjectAs<platform::Semaphore>(semaphore);
  return object && object->release(releaseCount, previousCount) ? TRUE : FALSE;
}

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR) {
  return (new platform::Event(manualReset != FALSE, initialState != FALSE))->handle();
}

BOOL EventModify(HANDLE event, DWORD function) {
  auto* object = platform::kernelObjectAs<platform::Event>(event);
  return object && object->modify(function) ? TRUE : FALSE;
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
  auto* waitable = platform::kernelObjectAs<platform::Waitable>(object);
  if (!waitable) return WAIT_FAILED;
  // The gate comes before the wait, so a suspended thread blocks here rather than taking a signal.
  platform::passSuspendGate();
  return waitable->wait(milliseconds);
}

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
  section->owner = std::thread::id();
  section->depth = 0;
}

void EnterCriticalSection(LPCRITICAL_SECTION section) {
  // The owning thread enters again and only the depth grows, so its leaves must match its enters.
  if (section->owner.load() == std::this_thread::get_id()) {
    section->mutex.lock();
    ++section->depth;
    return;
  }
  // A thread suspended while it waited for the lock must not run on inside it.
  for (;;) {
    platform::passSuspendGate();
    section->mutex.lock();
    // If a suspend came while the thread waited for the lock, it gives the lock back and returns
    // to the gate.
    if (!platform::suspendRequested()) break;
    section->mutex.unlock();
  }
  section->owner = std::this_thread::get_id();
  section->depth = 1;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) {
  // The owner is cleared before the unlock, so the next thread to lock does not find its own id
  // missing or a stale owner.
  if (--section->depth == 0) section->owner = std::thread::id();
  section->mutex.unlock();
}

void DeleteCriticalSection(LPCRITICAL_SECTION) {}
