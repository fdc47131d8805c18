/*
 * Tests CreateMutexW, WaitForSingleObject and ReleaseMutex. Handles created with the same name
 * share one mutex, ownership belongs to a thread and can be taken again by its owner, and only the
 * owner can release it. Other threads are reached through onOtherThread, which runs a call on a
 * new thread and blocks until that call answers.
 */
#include <gtest/gtest.h>

#include <future>

#include "platform/mutex.h"

using namespace std::chrono_literals;

namespace {

// Runs `action` on another thread and returns its answer.
template <class Action>
auto onOtherThread(Action action) {
  // get() waits for the result, so the calling thread keeps any mutex it owns while the other
  // thread runs.
  return std::async(std::launch::async, action).get();
}

TEST(NamedMutexTest, OneNameIsOneMutexAcrossHandles) {
  HANDLE first = CreateMutexW(nullptr, FALSE, u"net-test-shared");
  HANDLE second = CreateMutexW(nullptr, TRUE, u"net-test-shared");  // exists: not taken
  HANDLE other = CreateMutexW(nullptr, FALSE, u"net-test-other");
  ASSERT_TRUE(first && second && other);

  EXPECT_EQ(WaitForSingleObject(first, INFINITE), WAIT_OBJECT_0);
  // Both handles reach the same mutex, so the owner taking it again through second counts as a
  // second acquisition.
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);  // the owner takes it again
  EXPECT_EQ(onOtherThread([&] { return WaitForSingleObject(second, 10); }), WAIT_TIMEOUT);
  // other has a distinct name, so it is free for another thread.
  EXPECT_EQ(onOtherThread([&] { return WaitForSingleObject(other, 0); }), WAIT_OBJECT_0);

  EXPECT_TRUE(ReleaseMutex(first));
  // Taken twice and released once, the mutex is still owned, so another thread times out.
  EXPECT_EQ(onOtherThread([&] { return WaitForSingleObject(first, 10); }), WAIT_TIMEOUT);
  EXPECT_TRUE(ReleaseMutex(second));
  EXPECT_FALSE(ReleaseMutex(second));  // no longer owned
  EXPECT_EQ(onOtherThread([&] {
              // Once fully released, another thread can take the mutex and must release it itself.
              DWORD taken = WaitForSingleObject(first, 10);
              return taken == WAIT_OBJECT_0 && ReleaseMutex(first);
            }),
            TRUE);

  for (HANDLE h : {first, second, other}) EXPECT_TRUE(CloseHandle(h));
}

TEST(NamedMutexTest, OnlyTheOwnerReleases) {
  // Unnamed and owned from the start by this thread, since the initial-owner flag is TRUE.
  HANDLE mutex = CreateMutexW(nullptr, TRUE, nullptr);
  EXPECT_FALSE(onOtherThread([&] { return ReleaseMutex(mutex); }));
  EXPECT_TRUE(ReleaseMutex(mutex));
  CloseHandle(mutex);
}

}  // namespace
