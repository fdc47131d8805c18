/*
 * Checks DVector as a growable, reference-counted array of DObject pointers: its default capacity
 * and growth, setSize padding with null slots, the index and null checks, equals-based search and
 * removal, the reference counts kept by set and remove, copyInto, and enumerations that read the
 * live element count. Each test builds its vector with vectorOf from DString elements made by
 * text(), and reads slots back through textAt.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/lang/DExceptionBase.h"
#include "common/lang/DObjectArray.h"
#include "common/lang/DString.h"
#include "common/util/DVector.h"
#include "core/vexel/src/common/util/StringElements.h"
#include "support/Thrown.h"

namespace {

using tqm::lang::DObject;
using tqm::lang::DObjectArray;
using tqm::lang::DPtr;
using tqm::lang::DString;
using tqm::util::DEnumerationPtr;
using tqm::util::DVector;
namespace Code = tqm::lang::DExceptionCode;

// Casts the element to DString without checking its type, so it suits vectors built from text()
// alone. A null slot comes back as the marker "<null>", so tests can tell an empty slot from text.
std::u16string textAt(const DPtr<DVector>& vector, int32_t index) {
  DObject* element = vector->elementAt(index);
  return element ? std::u16string(static_cast<DString*>(element)->view()) : u"<null>";
}

DPtr<DVector> vectorOf(std::initializer_list<const char16_t*> items) {
  DPtr<DVector> vector = new DVector();
  for (const char16_t* item : items) vector->addElement(text(item));
  return vector;
}

TEST(DVector, Growth) {
  DPtr<DVector> vector = new DVector();
  // A fresh vector has room for 16 elements. The 17th element doubles that to 32 and lands at
  // index 16.
  EXPECT_EQ(vector->capacity(), 16);
  for (int i = 0; i < 16; ++i) vector->addElement(text(u"x"));
  EXPECT_EQ(vector->capacity(), 16);
  vector->addElement(text(u"y"));
  EXPECT_EQ(vector->capacity(), 32);
  EXPECT_EQ(textAt(vector, 16), u"y");

  // The growth happens before the null check.
  DPtr<DVector> full = new DVector();
  for (int i = 0; i < 16; ++i) full->addElement(text(u"x"));
  EXPECT_EQ(thrownBy([&] { full->addElement(nullptr); }).code, Code::NullPointer);
  // Capacity has already doubled when the null is refused, yet the size stays 16 because nothing
  // was stored.
  EXPECT_EQ(full->capacity(), 32);
  EXPECT_EQ(full->size(), 16);
}

TEST(DVector, SetSize) {
  DPtr<DVector> vector = vectorOf({u"a", u"b", u"c", u"d", u"e"});
  DPtr<DObject> last = vector->elementAt(4);
  // The two references are the local DPtr and the vector's slot 4.
  EXPECT_EQ(last->getRefCount(), 2);
  vector->setSize(2);
  EXPECT_EQ(vector->size(), 2);
  // Shrinking to 2 releases the dropped slots, so only the local reference is left.
  EXPECT_EQ(last->getRefCount(), 1);

  vector->setSize(40);
  EXPECT_EQ(vector->size(), 40);
  // The test expects capacity to become exactly the requested 40, beyond the 32 that doubling 16
  // would give.
  EXPECT_EQ(vector->capacity(), 40);
  EXPECT_EQ(textAt(vector, 1), u"b");
  EXPECT_EQ(textAt(vector, 39), u"<null>");
  // Empty slots equal nothing and are skipped when released.
  EXPECT_EQ(vector->indexOf(nullptr), -1);
  // "c" sat at index 2, which the shrink to 2 dropped. Slots 2 to 39 are now null.
  EXPECT_FALSE(vector->contains(text(u"c")));
  vector->removeAllElements();
  EXPECT_EQ(vector->size(), 0);
  EXPECT_EQ(vector->capacity(), 40);
}

TEST(DVector, IndexErrors) {
  DPtr<DVector> vector = vectorOf({u"a", u"b"});
  // Each call uses an index outside 0..1 of the two-element vector.
  for (auto action : std::vector<std::function<void()>>{
           [&] { vector->elementAt(-1); },
           [&] { vector->elementAt(2); },
           [&] { vector->removeElementAt(2); },
           [&] { vector->setElementAt(text(u"x"), 2); },
           [&] { vector->setElementAt(nullptr, 5); },  // the index is checked first
       })
    EXPECT_EQ(thrownBy(action).code, Code::ArrayIndexOutOfBounds);
  // A null at a valid index is refused with NullPointer and leaves the old element in place.
  EXPECT_EQ(thrownBy([&] { vector->setElementAt(nullptr, 1); }).code, Code::NullPointer);
  EXPECT_EQ(textAt(vector, 1), u"b");
}

TEST(DVector, EqualityQueriesUseTheElementsEquals) {
  DPtr<DVector> vector = vectorOf({u"a", u"b", u"a"});
  EXPECT_EQ(vector->indexOf(text(u"a")), 0);  // equal text, another object
  EXPECT_EQ(vector->indexOf(text(u"z")), -1);
  EXPECT_TRUE(vector->contains(text(u"b")));
  // Only the first equal element, at index 0, is removed. Later ones shift down, so "b" moves to 0
  // and the second "a" to 1.
  EXPECT_TRUE(vector->removeElement(text(u"a")));
  EXPECT_EQ(vector->size(), 2);
  EXPECT_EQ(textAt(vector, 0), u"b");
  EXPECT_EQ(textAt(vector, 1), u"a");
  EXPECT_FALSE(vector->removeElement(text(u"z")));
}

TEST(DVector, SetAndRemoveKeepCounts) {
  DPtr<DVector> vector = vectorOf({u"a", u"b", u"c"});
  DPtr<DObject> replaced = vector->elementAt(1);
  DPtr<DObject> replacement = text(u"B");
  vector->setElementAt(replacement, 1);
  // The vector released the replaced element and holds one reference on the replacement.
  EXPECT_EQ(replaced->getRefCount(), 1);
  EXPECT_EQ(replacement->getRefCount(), 2);
  vector->removeElementAt(0);
  EXPECT_EQ(textAt(vector, 0), u"B");
  EXPECT_EQ(textAt(vector, 1), u"c");
  EXPECT_EQ(vector->size(), 2);
}

TEST(DVector, CopyInto) {
  DPtr<DVector> vector = vectorOf({u"a", u"b", u"c"});
  DPtr<DObjectArray> small = new DObjectArray(2);
  // An array shorter than the vector is accepted without an error, and its two slots get the first
  // two elements.
  vector->copyInto(small);
  EXPECT_EQ(static_cast<DString*>(small[1].get())->view(), u"b");
  DPtr<DObjectArray> large = new DObjectArray(5);
  vector->copyInto(large);
  EXPECT_EQ(static_cast<DString*>(large[2].get())->view(), u"c");
  // Slots beyond the vector's size are left as they were, here null.
  EXPECT_EQ(large[3].get(), nullptr);
  EXPECT_EQ(thrownBy([&] { vector->copyInto(nullptr); }).code, Code::NullPointer);
  DPtr<DVector> empty = new DVector();
  empty->copyInto(nullptr);  // nothing to copy: no error
}

TEST(DVector, EnumerationFollowsTheLiveCount) {
  DPtr<DVector> vector = vectorOf({u"a", u"b"});
  // The enumeration reads the vector's current size at each step, so an element added after it was
  // made is still returned.
  DEnumerationPtr items = vector->elements();
  EXPECT_EQ(static_cast<DString*>(items->nextElement())->view(), u"a");
  vector->addElement(text(u"c"));
  EXPECT_EQ(static_cast<DString*>(items->nextElement())->view(), u"b");
  EXPECT_EQ(static_cast<DString*>(items->nextElement())->view(), u"c");
  EXPECT_FALSE(items->hasMoreElements());

  DEnumerationPtr again = vector->elements();
  vector->removeAllElements();
  EXPECT_FALSE(again->hasMoreElements());
  // Past the end, nextElement returns null instead of throwing.
  EXPECT_EQ(again->nextElement(), nullptr);
}

TEST(DVector, EnumerationKeepsItsVectorAlive) {
  DEnumerationPtr items;
  {
    DPtr<DVector> vector = vectorOf({u"a"});
    // The enumeration holds its own reference to the vector, so the vector outlives this scope.
    items = vector->elements();
  }
  EXPECT_EQ(static_cast<DString*>(items->nextElement())->view(), u"a");
}

}  // namespace
