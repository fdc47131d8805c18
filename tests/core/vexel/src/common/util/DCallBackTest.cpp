/*
 * Checks that a DCallBack calls its function with its stored argument on invoke, and does nothing
 * when the function is null. It also checks that equality and hash depend on both the function
 * pointer and the argument pointer. The last test relies on this: a DHashtable keyed by callbacks
 * keeps one entry for two equal callbacks, so each distinct listener runs once.
 */
#include <gtest/gtest.h>

#include "common/util/DCallBack.h"
#include "common/util/DHashtable.h"

namespace {

using tqm::lang::DObject;
using tqm::lang::DPtr;
using tqm::util::DCallBack;
using tqm::util::DEnumerationPtr;
using tqm::util::DHashtable;

// Adds one to the int that the argument points at; the tests pass the address of a local counter
// as each callback's argument.
void countCall(void* counter) { ++*static_cast<int*>(counter); }
void otherCall(void*) {}

TEST(DCallBackTest, InvokeCallsTheFunctionWithItsArgument) {
  int calls = 0;
  DPtr<DCallBack> callback = new DCallBack(countCall, &calls);
  callback->invoke();
  callback->invoke();
  EXPECT_EQ(calls, 2);

  DPtr<DCallBack> empty = new DCallBack(nullptr, &calls);
  empty->invoke();  // no function: nothing happens
  EXPECT_EQ(calls, 2);
}

TEST(DCallBackTest, EqualityAndHashFollowBothPointers) {
  int a = 0;
  int b = 0;
  DPtr<DCallBack> callback = new DCallBack(countCall, &a);
  struct Case {
    const char* what;
    DPtr<DObject> other;
    bool equal;
  } cases[] = {{"same function and argument", new DCallBack(countCall, &a), true},
               {"other argument", new DCallBack(countCall, &b), false},
               {"other function", new DCallBack(otherCall, &a), false},
               {"no function", new DCallBack(nullptr, &a), false},
               {"not a callback", new DObject(), false},
               {"null", nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(callback->equals(c.other.get()), c.equal);
    if (c.equal) {
      EXPECT_EQ(c.other->hashCode(), callback->hashCode());
    }
  }

  // The expected hash is the two addresses XORed and cut to 32 bits; for example, addresses 0x1000
  // and 0x0010 give 0x1010. So a callback with both pointers null hashes to 0.
  const auto mixed = reinterpret_cast<uintptr_t>(&countCall) ^ reinterpret_cast<uintptr_t>(&a);
  EXPECT_EQ(callback->hashCode(), static_cast<int32_t>(static_cast<uint32_t>(mixed)));
  EXPECT_EQ(DPtr<DCallBack>(new DCallBack(nullptr, nullptr))->hashCode(), 0);
}

// A listener table keyed by the callbacks themselves runs each registered callback once.
TEST(DCallBackTest, ListenerTableHoldsEqualCallbacksOnce) {
  int calls = 0;
  int otherCalls = 0;
  DPtr<DHashtable> listeners = new DHashtable(11, 75);
  for (DPtr<DCallBack> callback : {DPtr<DCallBack>(new DCallBack(countCall, &calls)),
                                   DPtr<DCallBack>(new DCallBack(countCall, &calls)),
                                   DPtr<DCallBack>(new DCallBack(countCall, &otherCalls))})
    listeners->put(callback, callback);
  // Two of the three callbacks share function and counter, so they are equal and the second put
  // replaces the first entry: three puts leave size 2.
  EXPECT_EQ(listeners->size(), 2);

  for (DEnumerationPtr each = listeners->elements(); each->hasMoreElements();)
    static_cast<DCallBack*>(each->nextElement())->invoke();
  // Each counter went up exactly once, so the duplicate callback did not run a second time.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(otherCalls, 1);
}

}  // namespace
