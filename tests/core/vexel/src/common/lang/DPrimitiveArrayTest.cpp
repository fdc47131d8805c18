/*
 * Checks the bool, byte, char and int arrays: zero filling, the initialiser constructor, element
 * writes and the exceptions each access throws. An out-of-range index reports a different source
 * position through a DPtr than on the array itself, so both paths are checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/lang/DPrimitiveArray.h"
#include "support/Thrown.h"

using namespace tqm::lang;
namespace code = DExceptionCode;

namespace {

constexpr const char16_t* kHeader = u"..\\..\\src\\common\\lang\\DPrimitiveArray";

TEST(DPrimitiveArrayTest, NewArraysAreZeroFilledAndKeepTheirLength) {
  DPtr<DbyteArray> bytes = new DbyteArray(5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(bytes[i], 0);
  DPtr<DboolArray> flags = new DboolArray(3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(flags[i]);

  // A zero or negative length is kept but gets no storage, so every index fails.
  for (int32_t length : {0, -3}) {
    DPtr<DintArray> empty = new DintArray(length);
    EXPECT_EQ(empty->length, length);
    EXPECT_EQ(empty->data, nullptr);
    EXPECT_EQ(thrownBy([&] { empty[0]; }), expectThrown(code::ArrayIndexOutOfBounds, kHeader, 56));
  }
}

TEST(DPrimitiveArrayTest, InitialiserFormSkipsTheReservedWord) {
  // The second argument is skipped, and the rest become the elements. A bool is true for any
  // nonzero value, and a char keeps the low 16 bits, so 0x12345 gives 0x2345 and -1 gives 0xFFFF.
  DPtr<DintArray> ints = new DintArray(3, 0, 7, 8, 9);
  EXPECT_EQ(ints[0], 7);
  EXPECT_EQ(ints[1], 8);
  EXPECT_EQ(ints[2], 9);

  DPtr<DboolArray> flags = new DboolArray(2, 0, 5, 0);
  EXPECT_TRUE(flags[0]);
  EXPECT_FALSE(flags[1]);

  DPtr<DcharArray> chars = new DcharArray(2, 0, 0x12345, -1);
  EXPECT_EQ(chars[0], u'\x2345');
  EXPECT_EQ(chars[1], u'\xFFFF');
}

TEST(DPrimitiveArrayTest, ElementsAreWrittenThroughTheAccess) {
  DPtr<DintArray> ints = new DintArray(2);
  ints[1] = -5;
  (*ints)[0] = 4;
  EXPECT_EQ(ints->data[0], 4);
  EXPECT_EQ(ints->data[1], -5);
}

TEST(DPrimitiveArrayTest, AccessFailures) {
  DPtr<DintArray> ints = new DintArray(2);
  DPtr<DbyteArray> none;
  const Thrown throughPointer = expectThrown(code::ArrayIndexOutOfBounds, kHeader, 56);
  const Thrown inHand = expectThrown(code::ArrayIndexOutOfBounds, kHeader, 35);

  EXPECT_EQ(thrownBy([&] { ints[-1]; }), throughPointer);
  EXPECT_EQ(thrownBy([&] { ints[2] = 1; }), throughPointer);
  EXPECT_EQ(thrownBy([&] { (*ints)[2]; }), inHand);
  EXPECT_EQ(thrownBy([&] { (*ints)[-1]; }), inHand);
  EXPECT_EQ(thrownBy([&] { none[0]; }), expectThrown(code::NullPointer, kHeader, 53));
  // The failed write at index 2 left both elements zero.
  EXPECT_EQ(ints[0], 0);
  EXPECT_EQ(ints[1], 0);
}

TEST(DPrimitiveArrayTest, OnlyTheNarrowClassNameIsOwn) {
  struct Case {
    DPtr<DObject> array;
    const char* name;
  };
  const Case cases[] = {{new DboolArray(1), "DboolArray"},
                        {new DbyteArray(1), "DbyteArray"},
                        {new DcharArray(1), "DcharArray"},
                        {new DintArray(1), "DintArray"}};
  for (const Case& c : cases) {
    // Each array reports its own narrow name, yet isClass matches only DObject, so the two
    // disagree here.
    EXPECT_STREQ(c.array->getClassName(), c.name);
    EXPECT_EQ(std::u16string(c.array->getClassNameW()), u"DObject");
    EXPECT_TRUE(c.array->isClass("DObject"));
    EXPECT_FALSE(c.array->isClass(c.name));
  }
}

}  // namespace
