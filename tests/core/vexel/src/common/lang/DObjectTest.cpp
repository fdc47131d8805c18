/*
 * Checks DObject reference counting through DPtr, class naming, the default hash and equality, and
 * the release of DStaticPtr globals. Probe writes its id into a shared vector when destroyed, so
 * each test compares that log with the order it expects. Derived gains a name of its own through
 * DOBJECT_CLASS_NAME.
 */
#include "common/lang/DObject.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/lang/DExceptionBase.h"
#include "common/lang/DGlobals.h"
#include "support/DebugCapture.h"

using namespace tqm::lang;

namespace {

// Records its destruction, so tests can see exactly when the last reference went.
class Probe : public DObject {
 public:
  explicit Probe(std::vector<int>* log, int id = 0) : m_log(log), m_id(id) {}
  // The log must outlive the probe, since the destructor writes into it.
  ~Probe() override { m_log->push_back(m_id); }

 private:
  std::vector<int>* m_log;
  int m_id;
};

class Derived : public Probe {
 public:
  using Probe::Probe;
  // Without this macro a subclass reports DObject in both forms, as Probe does.
  DOBJECT_CLASS_NAME(Derived)
};

TEST(DPtrTest, LastReleaseDeletesOnce) {
  std::vector<int> destroyed;
  auto* probe = new Probe(&destroyed, 1);
  // A new object starts at zero, and only DPtr adds counts.
  EXPECT_EQ(probe->getRefCount(), 0);
  {
    DPtr<Probe> a(probe);
    DPtr<Probe> b = a;
    EXPECT_EQ(probe->getRefCount(), 2);
    // release drops a's count and nulls a, leaving b as the only holder.
    a.release();
    a.release();  // a second release of a null pointer changes nothing
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_EQ(probe->getRefCount(), 1);
    EXPECT_TRUE(destroyed.empty());
  }
  EXPECT_EQ(destroyed, std::vector<int>{1});
}

TEST(DPtrTest, AssignmentCountsNewTargetBeforeReleasingOld) {
  std::vector<int> destroyed;
  DPtr<Probe> a(new Probe(&destroyed, 1));
  DPtr<Probe> b(new Probe(&destroyed, 2));
  a = b;  // the old target of a goes, the new one is shared
  EXPECT_EQ(destroyed, std::vector<int>{1});
  EXPECT_EQ(b->getRefCount(), 2);

  a = a;  // self-assignment keeps the object alive
  // Assigning the raw pointer a already holds keeps the count at 2 and the object alive.
  a = a.get();
  EXPECT_EQ(destroyed, std::vector<int>{1});
  EXPECT_EQ(b->getRefCount(), 2);

  DPtr<Probe>& alias = a;
  a = std::move(alias);  // self-move too
  EXPECT_EQ(a->getRefCount(), 2);

  // This leaves a as the last holder of object 2.
  b = nullptr;
  a = std::move(b);  // moving a null in releases the last reference
  EXPECT_EQ(destroyed, (std::vector<int>{1, 2}));
}

TEST(DPtrTest, MoveOfSameTargetKeepsOneCount) {
  std::vector<int> destroyed;
  DPtr<Probe> a(new Probe(&destroyed));
  DPtr<Probe> b = a;
  // Moving in a pointer to the object already held leaves one count, not two, and empties the
  // source.
  a = std::move(b);
  EXPECT_EQ(a->getRefCount(), 1);
  EXPECT_EQ(b.get(), nullptr);
}

TEST(DPtrTest, UncountedObjectSurvivesStrayRelease) {
  std::vector<int> destroyed;
  auto* probe = new Probe(&destroyed);
  detail::dropReference(probe);  // as a release through a pointer that never counted it
  EXPECT_TRUE(destroyed.empty());
  // Dropping a reference at zero neither deletes the object nor goes below zero, so the test frees
  // the probe itself.
  EXPECT_EQ(probe->getRefCount(), 0);
  delete probe;
}

TEST(DPtrTest, DerivedConvertsToBase) {
  std::vector<int> destroyed;
  DPtr<Derived> derived(new Derived(&destroyed, 7));
  // The base pointer shares the object and adds a count. The move into Probe then transfers
  // derived's count, so the total stays 2.
  DPtr<DObject> base = derived;
  EXPECT_EQ(base->getRefCount(), 2);
  DPtr<Probe> moved = std::move(derived);
  EXPECT_EQ(moved->getRefCount(), 2);
  EXPECT_EQ(staticPtrCast<Derived>(base).get(), moved.get());
  // The cast gives null for a plain Probe, and the temporary was probe 8's only holder, so probe 8
  // is destroyed at once.
  EXPECT_EQ(dynamicPtrCast<Derived>(DPtr<DObject>(new Probe(&destroyed, 8))).get(), nullptr);
  EXPECT_EQ(destroyed, std::vector<int>{8});
}

TEST(DPtrTest, NullDereferenceThrowsTheSameException) {
  DebugCapture debug;
  DPtr<Probe> null;
  try {
    // Dereferencing a null DPtr throws NullPointer with an empty message and writes a debug line
    // naming the DObject source.
    null->hashCode();
    FAIL();
  } catch (const DExceptionBase& e) {
    EXPECT_EQ(e.code, DExceptionCode::NullPointer);
    EXPECT_EQ(std::u16string(e.getMessage()), u"");
  }
  EXPECT_EQ(debug.text(),
            u"..\\..\\src\\common\\lang\\DObject(95) : Exception "
            u"DNullPointerException(0x5000080)\r\n");
  // isClassW answers false on a null pointer rather than throwing.
  EXPECT_FALSE(null.isClassW(u"DObject"));
}

TEST(DObjectTest, ClassNamesAreExact) {
  std::vector<int> destroyed;
  struct Case {
    DObject* object;
    const char* narrow;
    const char16_t* wide;
  };
  DPtr<DObject> plain(new Probe(&destroyed));
  DPtr<DObject> named(new Derived(&destroyed));
  // Names are compared whole: null, a prefix or a longer name all fail.
  for (const Case& c : {Case{plain.get(), "DObject", u"DObject"},
                        Case{named.get(), "Derived", u"Derived"}}) {
    EXPECT_STREQ(c.object->getClassName(), c.narrow);
    EXPECT_EQ(std::u16string(c.object->getClassNameW()), c.wide);
    EXPECT_TRUE(c.object->isClass(c.narrow));
    EXPECT_TRUE(c.object->isClassW(c.wide));
    EXPECT_FALSE(c.object->isClass(nullptr));
    EXPECT_FALSE(c.object->isClassW(nullptr));
    EXPECT_FALSE(c.object->isClass("DObjec"));
    EXPECT_FALSE(c.object->isClassW(u"DObjectX"));
  }
  EXPECT_FALSE(named->isClass("DObject"));  // no walk up the bases
}

TEST(DObjectTest, HashIsAddressWithoutTopBitAndEqualsIsIdentity) {
  std::vector<int> destroyed;
  DPtr<DObject> a(new Probe(&destroyed));
  DPtr<DObject> b(new Probe(&destroyed));
  // The hash is the address cut to 32 bits with the top bit cleared, so it is never negative.
  EXPECT_EQ(static_cast<uint32_t>(a->hashCode()),
            static_cast<uint32_t>(reinterpret_cast<uintptr_t>(a.get())) & 0x7FFFFFFFu);
  EXPECT_GE(a->hashCode(), 0);
  // equals is identity, so two distinct probes differ.
  EXPECT_TRUE(a->equals(a.get()));
  EXPECT_FALSE(a->equals(b.get()));
  EXPECT_FALSE(a->equals(nullptr));
}

TEST(DGlobalsTest, ReleasedNewestFirstAndStayUsable) {
  // The log is static so it outlives the static pointers whose probes write to it.
  static std::vector<int> destroyed;
  static DStaticPtr<Probe> first;
  static DStaticPtr<Probe> second;
  destroyed.clear();  // the globals outlive one run of the test
  first = new Probe(&destroyed, 1);
  second = new Probe(&destroyed, 2);
  // releaseGlobals destroys newest first, so probe 2 goes before probe 1, and first is left null.
  releaseGlobals();
  EXPECT_EQ(destroyed, (std::vector<int>{2, 1}));
  EXPECT_FALSE(first);

  first = new Probe(&destroyed, 3);  // a released global takes a new object again
  EXPECT_EQ(first->getRefCount(), 1);
  // release frees the object at once when it held the only count.
  first.release();
  EXPECT_EQ(destroyed.back(), 3);
}

}  // namespace
