/*
 * Tests DHashtable, which chains entries into buckets by hash and keeps them in a pool whose order
 * its enumerations follow. Key lets a test choose each key's hash, so collisions and long chains
 * can be set up on purpose. elementText turns keys, string values or null into text for
 * comparison. The tests cover rehashing past the threshold, pool growth, removal that moves the
 * last pool entry into the freed slot, int keys matched by hash alone, the references the table
 * holds, and null arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/lang/DExceptionBase.h"
#include "common/lang/DString.h"
#include "common/util/DHashtable.h"
#include "core/vexel/src/common/util/StringElements.h"
#include "support/Thrown.h"

namespace {

using tqm::lang::DObject;
using tqm::lang::DPtr;
using tqm::lang::DString;
using tqm::util::DEnumerationPtr;
using tqm::util::DHashtable;
namespace Code = tqm::lang::DExceptionCode;

// A key whose hash is chosen by the test; keys with the same name are equal.
class Key : public DObject {
 public:
  // Equality goes by name alone while hashCode returns whatever hash was given, so a lookup finds
  // a key only when both the hash and the name match.
  Key(std::u16string name, int32_t hash) : name(std::move(name)), hash(hash) {}
  int32_t hashCode() override { return hash; }
  bool equals(DObject* other) override {
    auto* key = dynamic_cast<Key*>(other);
    return key && key->name == name;
  }
  const std::u16string name;
  const int32_t hash;
};

DPtr<DObject> key(const char16_t* name, int32_t hash) { return new Key(name, hash); }

std::u16string elementText(DObject* object) {
  if (!object) return u"<null>";
  if (auto* key = dynamic_cast<Key*>(object)) return key->name;
  // Anything that is neither null nor a Key is taken to be a DString, which is the only value type
  // these tables hold.
  return std::u16string(static_cast<DString*>(object)->view());
}

std::vector<std::u16string> drain(DEnumerationPtr enumeration) {
  std::vector<std::u16string> items;
  while (enumeration->hasMoreElements()) items.push_back(elementText(enumeration->nextElement()));
  // An enumeration that has run out must return null from nextElement rather than fail.
  EXPECT_EQ(enumeration->nextElement(), nullptr);
  return items;
}

TEST(DHashtable, BucketsGrowAtTheThreshold) {
  DPtr<DHashtable> table = new DHashtable();
  // 11 buckets with threshold 8 fit a load factor of 75 percent (8.25 cut to 8). The ninth
  // distinct key passes the threshold, and the table rehashes to 2 × 11 + 1 = 23 buckets with
  // threshold 17.
  EXPECT_EQ(table->bucketCount(), 11);
  EXPECT_EQ(table->threshold(), 8);
  for (int i = 0; i < 8; ++i) table->put(i, text(u"v"));
  EXPECT_EQ(table->bucketCount(), 11);
  table->put(3, text(u"replaced"));  // replacing never rehashes
  EXPECT_EQ(table->bucketCount(), 11);
  table->put(8, text(u"ninth"));
  EXPECT_EQ(table->bucketCount(), 23);
  EXPECT_EQ(table->threshold(), 17);
  for (int i = 0; i < 9; ++i) EXPECT_NE(table->get(i), nullptr) << i;
  EXPECT_EQ(elementText(table->get(3)), u"replaced");
}

TEST(DHashtable, Capacities) {
  // One bucket gives threshold 0, so the first put already rehashes to 2 × 1 + 1 = 3 buckets with
  // threshold 2.
  DPtr<DHashtable> one = new DHashtable(1, 75);
  EXPECT_EQ(one->threshold(), 0);
  one->put(text(u"a"), text(u"1"));
  EXPECT_EQ(one->bucketCount(), 3);
  EXPECT_EQ(one->threshold(), 2);

  // A capacity of zero still gives one bucket; only a negative capacity or a zero load factor is
  // rejected.
  DPtr<DHashtable> zero = new DHashtable(0, 75);
  EXPECT_EQ(zero->bucketCount(), 1);

  EXPECT_EQ(thrownBy([] { DPtr<DHashtable> t = new DHashtable(-1, 75); }).code,
            Code::IllegalArgument);
  EXPECT_EQ(thrownBy([] { DPtr<DHashtable> t = new DHashtable(11, 0); }).code,
            Code::IllegalArgument);
}

TEST(DHashtable, PoolGrowsBySixtyFour) {
  DPtr<DHashtable> table = new DHashtable(101, 75);
  // 101 buckets keep the table from rehashing here, so only the pool grows: it starts with room
  // for 16 entries, and the seventeenth put adds 64, giving 80.
  for (int i = 0; i < 16; ++i) table->put(i, text(u"v"));
  EXPECT_EQ(table->poolCapacity(), 16);
  table->put(16, text(u"v"));
  EXPECT_EQ(table->poolCapacity(), 80);
}

TEST(DHashtable, EnumerationFollowsThePool) {
  DPtr<DHashtable> table = new DHashtable();
  table->put(text(u"a"), text(u"1"));
  table->put(text(u"b"), text(u"2"));
  table->put(text(u"c"), text(u"3"));
  EXPECT_EQ(drain(table->keys()), (std::vector<std::u16string>{u"a", u"b", u"c"}));
  // Keys enumerate in insertion order a, b, c; removing a frees its pool slot and c, the last
  // entry, moves into it, while lookups of both still work.
  DPtr<DObject> removed = table->remove(text(u"a"));
  EXPECT_EQ(elementText(removed.get()), u"1");
  // The last entry moved into the hole.
  EXPECT_EQ(drain(table->keys()), (std::vector<std::u16string>{u"c", u"b"}));
  EXPECT_EQ(drain(table->elements()), (std::vector<std::u16string>{u"3", u"2"}));
  EXPECT_EQ(elementText(table->get(text(u"c"))), u"3");
  EXPECT_EQ(elementText(table->get(text(u"b"))), u"2");
}

// Many keys sharing few buckets: every removal pattern must keep every chain intact.
TEST(DHashtable, RemovalKeepsChainsWhole) {
  // A load factor of 1000 keeps 30 keys in 3 buckets without rehashing, and hashes i % 4 spread
  // the keys over those buckets.
  DPtr<DHashtable> table = new DHashtable(3, 1000);  // no rehash: long chains
  std::vector<std::u16string> names;
  for (int i = 0; i < 30; ++i) {
    names.push_back({u'k', static_cast<char16_t>(u'A' + i)});
    table->put(key(names.back().c_str(), i % 4), text(names.back().c_str()));
  }
  // The removals take the first and last keys inserted, the neighbours 7 and 8, and others, so
  // holes open at both ends of the pool and inside chains.
  for (int i : {0, 29, 7, 8, 15, 3, 28, 1}) {
    DPtr<DObject> value = table->remove(key(names[i].c_str(), i % 4));
    EXPECT_EQ(elementText(value.get()), names[i]);
    names[i].clear();
  }
  EXPECT_EQ(table->size(), 22);
  for (int i = 0; i < 30; ++i) {
    // Removed keys are looked up under a name never inserted but with the same hash, so any hit
    // would point to a broken chain.
    DObject* found = table->get(key(names[i].empty() ? u"gone" : names[i].c_str(), i % 4));
    if (names[i].empty()) {
      EXPECT_EQ(found, nullptr);
    } else {
      EXPECT_EQ(elementText(found), names[i]);
    }
  }
  // kA was the first key removed, so removing it again finds nothing and returns null.
  EXPECT_EQ(table->remove(key(u"kA", 0)), nullptr);
}

TEST(DHashtable, KeysMatchOnHashAndEquals) {
  DPtr<DHashtable> table = new DHashtable();
  DPtr<DObject> first = key(u"same", 7);
  table->put(first, text(u"old"));
  table->put(key(u"other", 7), text(u"unrelated"));  // same hash, not equal
  DPtr<DObject> second = key(u"same", 7);
  // put returns the replaced value; the entry with the same hash but an unequal key stays, so size
  // remains 2.
  DPtr<DObject> previous = table->put(second, text(u"new"));
  EXPECT_EQ(elementText(previous.get()), u"old");
  EXPECT_EQ(table->size(), 2);
  // The table now holds the new key object.
  EXPECT_EQ(first->getRefCount(), 1);
  EXPECT_EQ(second->getRefCount(), 2);
  EXPECT_TRUE(table->containsKey(key(u"same", 7)));
  // The same name under a different hash is not found.
  EXPECT_FALSE(table->containsKey(key(u"same", 8)));
}

TEST(DHashtable, IntegerKeysMatchOnTheStoredHash) {
  DPtr<DHashtable> table = new DHashtable();
  table->put(key(u"five", 5), text(u"object"));
  // An int lookup compares only the stored hash, so 5 finds the Key whose hash is 5.
  EXPECT_EQ(elementText(table->get(5)), u"object");
  EXPECT_EQ(table->get(6), nullptr);

  // put with an int matches the same way and replaces the object-keyed entry, returning its value.
  DPtr<DObject> previous = table->put(5, text(u"integer"));
  EXPECT_EQ(elementText(previous.get()), u"object");
  EXPECT_EQ(table->size(), 1);
  EXPECT_EQ(drain(table->keys()), std::vector<std::u16string>{u"<null>"});  // the key is dropped

  table->put(-1, text(u"negative"));
  EXPECT_EQ(elementText(table->get(-1)), u"negative");
}

TEST(DHashtable, ReferenceCounts) {
  DPtr<DObject> k = key(u"k", 1);
  DPtr<DObject> v = text(u"v");
  {
    DPtr<DHashtable> table = new DHashtable();
    table->put(k, v);
    // The table holds one reference to the key and one to the value.
    EXPECT_EQ(k->getRefCount(), 2);
    EXPECT_EQ(v->getRefCount(), 2);
    // remove drops the table's reference to the key but passes its reference to the value to the
    // caller through the returned pointer.
    DPtr<DObject> removed = table->remove(k);
    EXPECT_EQ(k->getRefCount(), 1);
    EXPECT_EQ(v->getRefCount(), 2);  // ours and the returned one
    removed.release();
    EXPECT_EQ(v->getRefCount(), 1);

    table->put(k, v);
    // clear releases every reference the table held and leaves it empty.
    table->clear();
    EXPECT_EQ(k->getRefCount(), 1);
    EXPECT_EQ(v->getRefCount(), 1);
    EXPECT_EQ(table->size(), 0);
    EXPECT_EQ(table->get(k), nullptr);

    table->put(k, v);
  }
  EXPECT_EQ(k->getRefCount(), 1);  // the table's destruction released both
  EXPECT_EQ(v->getRefCount(), 1);
}

TEST(DHashtable, EnumerationKeepsItsTableAlive) {
  DEnumerationPtr values;
  {
    DPtr<DHashtable> table = new DHashtable();
    table->put(text(u"a"), text(u"1"));
    // The enumeration holds a reference to the table, so it can still be read after the last
    // outside pointer is gone.
    values = table->elements();
  }
  ASSERT_TRUE(values->hasMoreElements());
  EXPECT_EQ(elementText(values->nextElement()), u"1");
}

TEST(DHashtable, NullArguments) {
  DPtr<DHashtable> table = new DHashtable();
  // Each null key or value throws NullPointer and leaves the table unchanged, so size is still 0
  // afterwards.
  EXPECT_EQ(thrownBy([&] { table->get(nullptr); }).code, Code::NullPointer);
  EXPECT_EQ(thrownBy([&] { table->containsKey(nullptr); }).code, Code::NullPointer);
  EXPECT_EQ(thrownBy([&] { table->put(nullptr, text(u"v")); }).code, Code::NullPointer);
  EXPECT_EQ(thrownBy([&] { table->put(text(u"k"), nullptr); }).code, Code::NullPointer);
  EXPECT_EQ(thrownBy([&] { table->put(3, nullptr); }).code, Code::NullPointer);
  EXPECT_EQ(thrownBy([&] { table->remove(nullptr); }).code, Code::NullPointer);
  EXPECT_EQ(table->size(), 0);
  // Calling through a null DEnumerationPtr also throws NullPointer.
  EXPECT_EQ(thrownBy([] { DEnumerationPtr()->hasMoreElements(); }).code, Code::NullPointer);
}

}  // namespace
