/*
 * Exercises the thread calls of platform/threads.h: semaphores counting within their maximum,
 * auto- and manual-reset events driven through EventModify, failure on closed or foreign handles,
 * threads created suspended, suspension while a lock is contended, and recursive critical
 * sections. Waits with a 0 ms timeout poll without blocking, so most expectations read an object's
 * state directly. The short sleeps give another thread time to act before the test checks that it
 * did not.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/threads.h"

namespace {

using namespace std::chrono_literals;

TEST(Semaphore, CountsUpToItsMaximumAndTimesOutWhenEmpty) {
  // The semaphore starts at count 1 with a maximum of 2. Releasing one reports the previous count
  // 1 and reaches 2, and a further release would make 3, so it fails. Two zero-timeout waits then
  // take the count to 0, and a third times out.
  HANDLE semaphore = CreateSemaphoreW(nullptr, 1, 2, nullptr);
  ASSERT_NE(semaphore, nullptr);
  LONG previous = -1;
  EXPECT_TRUE(ReleaseSemaphore(semaphore, 1, &previous));
  EXPECT_EQ(previous, 1);
  EXPECT_FALSE(ReleaseSemaphore(semaphore, 1, nullptr));  // would pass the maximum
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(semaphore, 5), WAIT_TIMEOUT);
  EXPECT_TRUE(CloseHandle(semaphore));
}

TEST(Event, AutoResetWakesOneWaitManualResetStaysSet) {
  HANDLE automatic = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE manual = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);
  EventModify(automatic, EVENT_SET);
  EventModify(manual, EVENT_SET);
  // A successful wait consumes the auto-reset event's signal, so the next poll times out. The
  // manual-reset event answers every wait until EVENT_RESET.
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  EventModify(manual, EVENT_RESET);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
  CloseHandle(automatic);
  CloseHandle(manual);
}

TEST(Handles, ForeignOrClosedHandlesFail) {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  CloseHandle(event);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
  EXPECT_FALSE(EventModify(event, EVENT_SET));
  int notAHandle = 0;
  // A pointer that never came from a create call is refused with the all-ones failure value rather
  // than treated as a thread.
  EXPECT_EQ(SuspendThread(&notAHandle), 0xFFFFFFFFu);
}

struct Counter {
  std::atomic<int> runs{0};
};

DWORD countRun(LPVOID counter) {
  // Runs on the created thread while the test thread reads the count, hence the atomic.
  ++static_cast<Counter*>(counter)->runs;
  return 0;
}

TEST(Thread, CreatedSuspendedRunsOnlyAfterResumeAndSignalsWhenDone) {
  Counter counter;
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, &countRun, &counter, CREATE_SUSPENDED, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
  EXPECT_EQ(counter.runs, 0);
  // ResumeThread returns the suspend count before the call: 1 from CREATE_SUSPENDED, which drops
  // to 0 and lets countRun start.
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(counter.runs, 1);
  EXPECT_TRUE(CloseHandle(thread));
}

struct LockUser {
  CRITICAL_SECTION lock;
  HANDLE go = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  std::atomic<int> entries{0};
  std::atomic<bool> quit{false};
};

DWORD enterRepeatedly(LPVOID user) {
  auto* u = static_cast<LockUser*>(user);
  while (!u->quit) {
    // Nothing sets go, so this is a 1 ms timed pause between entries that keeps the loop from
    // spinning.
    WaitForSingleObject(u->go, 1);
    EnterCriticalSection(&u->lock);
    ++u->entries;
    LeaveCriticalSection(&u->lock);
  }
  return 0;
}

// A thread suspended while another holds the lock it waits for does not run inside that lock.
TEST(Thread, SuspendedUnderTheLockDoesNotEnterItUntilResumed) {
  LockUser user;
  // Must come before CreateThread, because the worker enters the lock on its first pass.
  InitializeCriticalSection(&user.lock);
  HANDLE thread = CreateThread(nullptr, 0, &enterRepeatedly, &user, 0, nullptr);
  while (user.entries == 0) std::this_thread::yield();

  // Holding the lock first means the worker is blocked on it, or about to be, when it is
  // suspended; SuspendThread returns the prior count 0.
  EnterCriticalSection(&user.lock);
  EXPECT_EQ(SuspendThread(thread), 0u);
  LeaveCriticalSection(&user.lock);
  int frozen = user.entries;
  std::this_thread::sleep_for(20ms);
  // An unchanged count after 20 ms shows that the suspended worker did not take the lock once it
  // was released.
  EXPECT_EQ(user.entries, frozen);

  EXPECT_EQ(ResumeThread(thread), 1u);
  while (user.entries == frozen) std::this_thread::yield();
  // Set only after a further entry proves the worker ran again. The worker leaves at its next loop
  // test, and the lock is deleted only after its thread has ended.
  user.quit = true;
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  CloseHandle(thread);
  CloseHandle(user.go);
  DeleteCriticalSection(&user.lock);
}

TEST(CriticalSection, OwnerMayEnterAgain) {
  CRITICAL_SECTION lock;
  InitializeCriticalSection(&lock);
  EnterCriticalSection(&lock);
  // The owner's second entry succeeds without blocking. After one leave the owner still holds the
  // lock once, so the other thread must wait for the final leave.
  EnterCriticalSection(&lock);
  LeaveCriticalSection(&lock);
  std::atomic<bool> entered{false};
  std::thread other([&] {
    EnterCriticalSection(&lock);
    entered = true;
    LeaveCriticalSection(&lock);
  });
  std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(entered);
  LeaveCriticalSection(&lock);
  other.join();
  EXPECT_TRUE(entered);
  DeleteCriticalSection(&lock);
}

}  // namespace
