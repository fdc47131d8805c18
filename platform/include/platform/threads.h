#pragma once
// Threads, semaphores, events and critical sections over std::thread and the C++20 primitives.
// Linux cannot suspend a thread from outside: SuspendThread takes effect at the target's next
// blocking call of this file (a wait, or entering a critical section, which re-checks after the
// lock is taken), so a suspended thread never runs past the lock it was suspended under.
#include <atomic>
#include <mutex>
#include <thread>

#include "platform/handle.h"

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);
using LPSECURITY_ATTRIBUTES = void*;

inline constexpr DWORD CREATE_SUSPENDED = 0x4;
inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 0x102;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
inline constexpr DWORD EVENT_RESET = 2;
inline constexpr DWORD EVENT_SET = 3;

namespace platform {

// A kernel object that WaitForSingleObject can wait on.
class Waitable : public KernelObject {
 public:
  // WAIT_OBJECT_0 once signalled (consuming the signal where the object does), else WAIT_TIMEOUT.
  virtual DWORD wait(DWORD milliseconds) = 0;
};

}  // namespace platform

HANDLE CreateThread(LPSECURITY_ATTRIBUTES security, DWORD stackSize,
                    LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD creationFlags,
                    DWORD* threadId);
// Linux threads of one process share one priority here: accepted and ignored.
BOOL SetThreadPriority(HANDLE thread, int priority);
// Both return the previous suspend count, or 0xFFFFFFFF for a handle that is not a thread.
DWORD SuspendThread(HANDLE thread);
DWORD ResumeThread(HANDLE thread);

// Names are accepted and ignored: every object is private to its creator.
HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES security, LONG initialCount, LONG maximumCount,
                        LPCWSTR name);
// FALSE, and no change, when the count would pass the maximum.
BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount);
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState,
                    LPCWSTR name);
// EVENT_SET or EVENT_RESET.
BOOL EventModify(HANDLE event, DWORD function);
// A thread handle is signalled once its function has returned.
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);

// Re-entrant by its owner, as the platform's is.
struct CRITICAL_SECTION {
  std::recursive_mutex mutex;
  std::atomic<std::thread::id> owner;
  int depth = 0;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

void InitializeCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
