/*
 * Checks DStringBuffer: capacity growth, appending, setLength, bounds-checked unit access and the
 * class name. Capacity includes the terminating zero unit, so reserving n units gives n + 1.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "common/lang/DString.h"
#include "common/lang/DStringBuffer.h"
#include "support/Thrown.h"

using namespace tqm::lang;
namespace code = DExceptionCode;

namespace {

constexpr const char16_t* kStringBufferSource = u"..\\..\\src\\common\\lang\\DStringBuffer";

// Every unit from the length to the end of the capacity must be zero.
void expectZeroTail(DStringBuffer& buffer) {
  const char16_t* units = buffer.view().data();
  for (int32_t i = buffer.length(); i < buffer.capacity(); ++i)
    EXPECT_EQ(units[i], u'\0') << "unit " << i;
}

TEST(DStringBufferTest, GrowsToTheNeedOrTwiceTheCapacity) {
  DPtr<DStringBuffer> sized = new DStringBuffer(5);
  EXPECT_EQ(sized->capacity(), 6);
  sized->append(u"abcde");
  EXPECT_EQ(sized->capacity(), 6);
  sized->append(u'f');
  // Once a unit no longer fits beside the terminator, capacity doubles, so 6 becomes 12 at the
  // sixth unit.
  EXPECT_EQ(sized->capacity(), 12);
  sized->append(u"a text much longer than twice the capacity");
  // When doubling to 24 is still short, growth is exact: 48 units plus the terminator give 6 + 43
  // = 49.
  EXPECT_EQ(sized->capacity(), 6 + 43);
  expectZeroTail(*sized);

  DPtr<DStringBuffer> plain = new DStringBuffer();
  // The default reserves 15 units plus the terminator, so the 16th unit doubles capacity to 32.
  EXPECT_EQ(plain->capacity(), 16);
  plain->append(u"0123456789abcde");
  EXPECT_EQ(plain->capacity(), 16);
  plain->append(u'f');
  EXPECT_EQ(plain->capacity(), 32);
  EXPECT_EQ(std::u16string(plain->toString()->view()), u"0123456789abcdef");

  // A negative reserve still leaves room for the terminating zero unit.
  DPtr<DStringBuffer> negative = new DStringBuffer(-5);
  EXPECT_EQ(negative->capacity(), 1);
  negative->append(u'a');
  EXPECT_EQ(negative->capacity(), 2);

  DPtr<DStringBuffer> fromText = new DStringBuffer(DPtr<DString>(u"abc"));
  // A buffer made from a string reserves its length plus the terminator.
  EXPECT_EQ(fromText->capacity(), 4);
  EXPECT_EQ(fromText->length(), 3);
}

TEST(DStringBufferTest, AppendReturnsTheBufferAndReadsNullAsText) {
  DPtr<DStringBuffer> buffer = new DStringBuffer();
  DPtr<DStringBuffer> same = buffer->append(nullptr)->append(u'!');
  EXPECT_EQ(same, buffer);
  // append returns the buffer itself, so same adds a second count.
  EXPECT_EQ(buffer->getRefCount(), 2);
  EXPECT_EQ(std::u16string(buffer->toString()->view()), u"null!");
}

TEST(DStringBufferTest, SetLengthZeroesWhatItCutsOff) {
  DPtr<DStringBuffer> buffer = new DStringBuffer();
  buffer->append(u"abcdef");
  buffer->setLength(3);
  buffer->setLength(6);
  // Shortening zeroes the cut units, so lengthening again exposes zeros rather than the old
  // letters.
  EXPECT_EQ(std::u16string(buffer->toString()->view()), std::u16string(u"abc\0\0\0", 6));
  buffer->setLength(40);
  EXPECT_EQ(buffer->length(), 40);
  // 40 exceeds twice the old 16, so capacity becomes exactly 41.
  EXPECT_EQ(buffer->capacity(), 41);
  expectZeroTail(*buffer);
  buffer->setLength(0);
  EXPECT_EQ(buffer->toString()->length(), 0);
  expectZeroTail(*buffer);
  // A length whose terminator does not fit in 32 bits fails as an allocation.
  EXPECT_THROW(buffer->setLength(2147483647), std::bad_alloc);
  // The failed growth leaves the length as it was.
  EXPECT_EQ(buffer->length(), 0);
}

TEST(DStringBufferTest, UnitAccess) {
  DPtr<DStringBuffer> buffer = new DStringBuffer(DPtr<DString>(u"ab"));
  buffer->setCharAt(1, u'z');
  EXPECT_EQ(buffer->charAt(1), u'z');

  const int32_t index = code::StringIndexOutOfBounds;
  // Each bound reports its own source position: low and high limits of setCharAt and charAt fail
  // at separate checks, and an index equal to the length fails.
  EXPECT_EQ(thrownBy([&] { buffer->setLength(-1); }), expectThrown(index, kStringBufferSource, 96));
  EXPECT_EQ(thrownBy([&] { buffer->setCharAt(-1, u'x'); }),
            expectThrown(index, kStringBufferSource, 105));
  EXPECT_EQ(thrownBy([&] { buffer->setCharAt(2, u'x'); }),
            expectThrown(index, kStringBufferSource, 106));
  EXPECT_EQ(thrownBy([&] { buffer->charAt(-1); }), expectThrown(index, kStringBufferSource, 111));
  EXPECT_EQ(thrownBy([&] { buffer->charAt(2); }), expectThrown(index, kStringBufferSource, 112));
  EXPECT_EQ(std::u16string(buffer->toString()->view()), u"az");
}

TEST(DStringBufferTest, AnswersAsAPlainObject) {
  DPtr<DStringBuffer> buffer = new DStringBuffer();
  // The buffer has no narrow name of its own and answers DObject.
  EXPECT_STREQ(buffer->getClassName(), "DObject");
}

}  // namespace
