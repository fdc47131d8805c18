/*
 * Checks DInteger's parsing, digit values, decimal and hexadecimal texts, boxing and equality,
 * along with DMath's abs and max. Each parse failure is compared through thrownBy and expectThrown
 * against NumberFormat and the source position reported in DInteger. A case therefore fails if the
 * right code comes from the wrong check.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/lang/DInteger.h"
#include "common/lang/DMath.h"
#include "common/lang/DString.h"
#include "common/lang/DStringBuffer.h"
#include "support/StringUnits.h"
#include "support/Narrow.h"
#include "support/Thrown.h"

using namespace tqm::lang;
namespace code = DExceptionCode;

namespace {

constexpr const char16_t* kIntegerSource = u"..\\..\\src\\common\\lang\\DInteger";
// Written this way because the literal 2147483648 does not fit an int, so negating it would give a
// wider type.
constexpr int32_t kMin = -2147483647 - 1;

TEST(DIntegerTest, ParseInt) {
  struct Case {
    const char16_t* text;
    int32_t value;
    int32_t failureLine;  // 0: parses
  };
  // Without a radix, the text may be an optional minus and decimal digits, or a lowercase 0x
  // prefix before a signed hexadecimal number (0x-1 gives -1). Because the prefixed number is
  // signed, 0x80000000 is out of range. 0X is no prefix, leading zeros pass, and a plus sign,
  // space, empty text or lone minus each fail at a separate check.
  const Case cases[] = {
      {u"255", 255, 0},
      {u"0xff", 255, 0},
      {u"0x1", 1, 0},  // the shortest text with the prefix
      {u"0x7fffffff", 2147483647, 0},
      {u"0x80000000", 0, 166},
      {u"0x-1", -1, 0},
      {u"-2147483648", kMin, 0},
      {u"2147483647", 2147483647, 0},
      {u"-0", 0, 0},
      {u"007", 7, 0},
      {u"0x", 0, 162},  // too short for the prefix: "x" is no decimal digit
      {u"0XFF", 0, 162},
      {u"2147483648", 0, 171},
      {u"-2147483649", 0, 171},
      {u"99999999999", 0, 166},
      {u"-", 0, 189},
      {u"", 0, 178},
      {u"+5", 0, 149},
      {u"1a", 0, 162},
      {u" 1", 0, 149},
  };
  for (const Case& c : cases) {
    if (c.failureLine == 0) {
      EXPECT_EQ(DInteger::parseInt(c.text), c.value) << narrow(c.text);
    } else {
      // failureLine tells which check threw, which separates inputs that fail with the same code
      // for different reasons.
      EXPECT_EQ(thrownBy([&] { DInteger::parseInt(c.text); }),
                expectThrown(code::NumberFormat, kIntegerSource, c.failureLine))
          << "line " << c.failureLine;
    }
  }
  // A null text fails at an early check of its own.
  EXPECT_EQ(thrownBy([] { DInteger::parseInt(nullptr); }),
            expectThrown(code::NumberFormat, kIntegerSource, 102));
}

TEST(DIntegerTest, ParseIntInARadix) {
  // In radix 36, z is 35, so zz is 35*36+35 = 1295.
  EXPECT_EQ(DInteger::parseInt(u"zz", 36), 1295);
  EXPECT_EQ(DInteger::parseInt(u"-1010", 2), -10);
  EXPECT_EQ(DInteger::parseInt(u"7FFFFFFF", 16), 2147483647);
  EXPECT_EQ(DInteger::parseInt(u"-80000000", 16), kMin);
  // 80000000 in base 16 is one above the int32_t maximum, and 7FFFFFFF0 needs a ninth digit, yet
  // both fail at the same overflow check.
  EXPECT_EQ(thrownBy([] { DInteger::parseInt(u"80000000", 16); }),
            expectThrown(code::NumberFormat, kIntegerSource, 166));
  EXPECT_EQ(thrownBy([] { DInteger::parseInt(u"7FFFFFFF0", 16); }),
            expectThrown(code::NumberFormat, kIntegerSource, 166));
  EXPECT_EQ(thrownBy([] { DInteger::parseInt(u"2", 2); }),
            expectThrown(code::NumberFormat, kIntegerSource, 149));
  // Radixes 1 and 37 fail at a radix check of their own, while 2 and 36 are accepted above.
  for (int32_t radix : {1, 37})
    EXPECT_EQ(thrownBy([&] { DInteger::parseInt(u"1", radix); }),
              expectThrown(code::NumberFormat, kIntegerSource, 119));
}

TEST(DIntegerTest, Digits) {
  EXPECT_EQ(DInteger::digit(u'9', 10), 9);
  EXPECT_EQ(DInteger::digit(u'a', 16), 10);
  // Letters count in either case, so Z in radix 36 is 35.
  EXPECT_EQ(DInteger::digit(u'Z', 36), 35);
  EXPECT_EQ(DInteger::digit(u'a', 10), -1);
  EXPECT_EQ(DInteger::digit(u'-', 36), -1);
  EXPECT_EQ(DInteger::digit(u'\xFF10', 10), -1);  // full-width digits are not digits here
}

TEST(DIntegerTest, NumberTexts) {
  EXPECT_EQ(units(DInteger::toString(0)), u"0");
  EXPECT_EQ(units(DInteger::toString(-120)), u"-120");
  EXPECT_EQ(units(DInteger::toString(kMin)), u"-2147483648");
  // toHexString reads the value as unsigned bits, so -1 gives ffffffff here, whereas toString with
  // a radix gives -1.
  EXPECT_EQ(units(DInteger::toHexString(-1)), u"ffffffff");
  EXPECT_EQ(units(DInteger::toHexString(0)), u"0");
  EXPECT_EQ(units(DInteger::toHexString(0xABC)), u"abc");
  // The radix form is signed hexadecimal whatever the radix.
  EXPECT_EQ(units(DInteger::toString(-1, 16)), u"-1");
  EXPECT_EQ(units(DInteger::toString(-255, 16)), u"-ff");
  EXPECT_EQ(units(DInteger::toString(kMin, 16)), u"-80000000");
  EXPECT_EQ(units(DInteger::toString(255, 10)), u"ff");
}

TEST(DIntegerTest, BoxedValue) {
  DPtr<DInteger> boxed = new DInteger(-7);
  EXPECT_EQ(units(boxed->toString()), u"-7");
  // A boxed integer hashes to its own value.
  EXPECT_EQ(boxed->hashCode(), -7);
  // valueOf turns a null text into a boxed 0, where parseInt throws, and it accepts the 0x prefix.
  EXPECT_EQ(DInteger::valueOf(nullptr)->intValue(), 0);
  EXPECT_EQ(DInteger::valueOf(u"0x10")->intValue(), 16);
  EXPECT_STREQ(boxed->getClassName(), "DInteger");
  EXPECT_TRUE(boxed->isClassW(u"DInteger"));
}

TEST(DIntegerTest, EqualsOnlyAnotherInteger) {
  DPtr<DInteger> boxed = new DInteger(3);
  DPtr<DInteger> same = new DInteger(3);
  DPtr<DInteger> other = new DInteger(4);
  DPtr<DStringBuffer> notAnInteger = new DStringBuffer(3);
  EXPECT_TRUE(boxed->equals(same.get()));
  EXPECT_FALSE(boxed->equals(other.get()));
  // equals holds only for another DInteger with the same value. A buffer built with 3, the string
  // 3 and null are all unequal.
  EXPECT_FALSE(boxed->equals(notAnInteger.get()));
  EXPECT_FALSE(boxed->equals(DPtr<DString>(u"3").get()));
  EXPECT_FALSE(boxed->equals(nullptr));
}

TEST(DMathTest, AbsAndMax) {
  EXPECT_EQ(DMath::abs(-5), 5);
  EXPECT_EQ(DMath::abs(5), 5);
  EXPECT_EQ(DMath::abs(kMin), kMin);
  EXPECT_EQ(DMath::max(2, 3), 3);
  EXPECT_EQ(DMath::max(3, 2), 3);
  EXPECT_EQ(DMath::max(kMin, -1), -1);
}

}  // namespace
