/*
 * Gives mutex handles recursive, thread-owned locking, with named mutexes shared between handles.
 * CreateMutexW finds or makes a MutexState through a process-wide map of names and wraps it in a
 * MutexHandle kernel object. Waiting on the handle reaches acquire, and ReleaseMutex reaches
 * release. The map holds only weak references, so a name whose handles have all closed gets a
 * fresh state.
 */
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/mutex.h"

namespace platform {

namespace {

class MutexState {
 public:
  // The mutex is free when no one owns it or when the caller already does, which permits nested
  // acquires. A timeout of 0 only checks.
  bool acquire(DWORD milliseconds) {
    std::unique_lock guard(m_lock);
    auto self = std::this_thread::get_id();
    auto free = [&] { return m_depth == 0 || m_owner == self; };
    if (milliseconds == INFINITE) {
      m_released.wait(guard, free);
    } else if (!m_released.wait_for(guard, std::chrono::milliseconds(milliseconds), free)) {
      return false;
    }
    // Depth counts nested acquires: two acquires need two releases before another thread can get
    // the mutex.
    m_owner = self;
    ++m_depth;
    return true;
  }

  bool release() {
    std::lock_guard guard(m_lock);
    // Only the owning thread can release; any other thread, or a release with no acquire, gets
    // false.
    if (m_depth == 0 || m_owner != std::this_thread::get_id()) return false;
    // One waiter is woken, and only when the outermost release drops the depth to zero.
    if (--m_depth == 0) m_released.notify_one();
    return true;
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_released;
  std::thread::id m_owner;
  int m_depth = 0;
};

class MutexHandle : public Waitable {
 public:
  explicit MutexHandle(std::shared_ptr<MutexState> state) : m_state(std::move(state)) {}

  DWORD wait(DWORD milliseconds) override {
    return m_state->acquire(milliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
  }
  bool release() { return m_state->release(); }

 private:
  std::shared_ptr<MutexState> m_state;
};

// A named mutex lives while a handle to it is open.
struct NamedMutexes {
  std::mutex lock;
  std::map<std::u16string, std::weak_ptr<MutexState>> byName;
};

NamedMutexes& namedMutexes() {
  static auto* all = new NamedMutexes();  // never destroyed: handles may close during exit
  return *all;
}

// The mutex of that name, made when missing; `created` tells which.
std::shared_ptr<MutexState> stateNamed(LPCWSTR name, bool& created) {
  created = true;
  // An unnamed or empty-named mutex is always new and never shared.
  if (!name || !*name) return std::make_shared<MutexState>();
  NamedMutexes& all = namedMutexes();
  std::lock_guard guard(all.lock);
  // A new name inserts an empty slot. Expired slots stay in the map and are refilled by the next
  // create.
  std::weak_ptr<MutexState>& slot = all.byName[name];
  std::shared_ptr<MutexState> state = slot.lock();
  created = !state;
  if (created) slot = state = std::make_shared<MutexState>();
  return state;
}

}  // namespace

}  // namespace platform

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCWSTR name) {
  bool created = false;
  // Only a newly made mutex is taken, and taking it cannot block because no one else holds it yet.
  auto* mutex = new platform::MutexHandle(platform::stateNamed(name, created));
  // As on the platform, opening an existing mutex never takes it.
  if (initialOwner && created) mutex->wait(INFINITE);
  return mutex->handle();
}

BOOL ReleaseMutex(HANDLE mutex) {
  auto* object = platform::kernelObjectAs<platform::MutexHandle>(mutex);
  return object && object->release() ? TRUE : FALSE;
}
