/*
 * Checks the runtime string class DString against UTF-16 literals: how it is built, its null
 * handling, joining with "+", bounds checks, searching, comparing, hashing, trimming, replacing,
 * case mapping and class names. Most results are turned into u16string by units() so gtest can
 * compare them directly. Failures are caught by thrownBy and matched against Thrown records that
 * hold an exception code, a source tag and a line.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/lang/DInteger.h"
#include "common/lang/DString.h"
#include "support/StringUnits.h"
#include "support/Narrow.h"
#include "support/Thrown.h"

using namespace tqm::lang;
namespace code = DExceptionCode;

namespace {

// Builds the Thrown record expected from DString code: the given code, the string source tag and
// the given line, so each bounds or null check can be told apart from the others.
Thrown stringFailure(int32_t exceptionCode, int32_t line) {
  return expectThrown(exceptionCode, kStringSource, line);
}

TEST(DStringTest, ConstructionForms) {
  EXPECT_EQ(units(new DString(u"abc")), u"abc");
  // The length argument takes only the leading units, so 3 of "abcdef" gives "abc".
  EXPECT_EQ(units(new DString(u"abcdef", 3)), u"abc");
  // A negative length gives an empty string, not a failure.
  EXPECT_EQ(units(new DString(u"abc", -2)), u"");
  EXPECT_EQ(units(new DString(DPtr<DString>(u"copy"))), u"copy");
  // Narrow text is sign-extended: 0xE9 becomes U+FFE9.
  EXPECT_EQ(units(new DString("a\xE9\x7F")), u"a\xFFE9\x7F");

  // Assigning a literal to a DPtr makes a fresh object, and the pointer holds its only reference.
  DPtr<DString> literal = u"lit";
  EXPECT_EQ(literal->getRefCount(), 1);

  // Each null source raises NullPointer, and each constructor form reports its own line.
  EXPECT_EQ(thrownBy([] { DString(static_cast<const char*>(nullptr)); }),
            stringFailure(code::NullPointer, 49));
  EXPECT_EQ(thrownBy([] { DString(static_cast<const char16_t*>(nullptr)); }),
            stringFailure(code::NullPointer, 62));
  EXPECT_EQ(thrownBy([] { DString(nullptr, 3); }), stringFailure(code::NullPointer, 78));
  // Copying from an empty DPtr fails when the pointer is dereferenced, not inside DString.
  EXPECT_EQ(thrownBy([] { DString(DPtr<DString>()); }), expectNullDereference());
}

TEST(DStringTest, NullStringsAreGuardedLikeAnyPointer) {
  DPtr<DString> none;
  // A null DPtr raises the null-dereference failure on member access and when passed as the
  // argument of compareTo.
  EXPECT_EQ(thrownBy([&] { none->length(); }), expectNullDereference());
  EXPECT_EQ(thrownBy([&] { DPtr<DString>(u"a")->compareTo(none); }), expectNullDereference());
}

TEST(DStringTest, JoiningReadsNullAsText) {
  DPtr<DString> none;
  DPtr<DString> x = u"x";
  // Unlike member calls, "+" writes a null operand, DPtr or raw pointer, on either side as the
  // text "null".
  EXPECT_EQ(units(none + u"x"), u"nullx");
  EXPECT_EQ(units(x + static_cast<const char16_t*>(nullptr)), u"xnull");
  EXPECT_EQ(units(u"<" + none), u"<null");
  EXPECT_EQ(units(x + none), u"xnull");
  // "+" chains left to right and writes an int operand as decimal text.
  EXPECT_EQ(units(x + x + u"-" + 42), u"xx-42");
  // -2147483647 - 1 forms the smallest int32 without overflowing a literal; the test shows its
  // full text is written, sign included.
  EXPECT_EQ(units(x + (-2147483647 - 1)), u"x-2147483648");
  EXPECT_EQ(units(u"" + x), u"x");
}

TEST(DStringTest, CharAtAndSubstringBounds) {
  DPtr<DString> s = u"hello";
  EXPECT_EQ(s->charAt(4), u'o');
  // The end index is exclusive, so (1, 3) on "hello" takes units 1 and 2, giving "el".
  EXPECT_EQ(units(s->substring(1, 3)), u"el");
  EXPECT_EQ(units(s->substring(2, 2)), u"");
  // A begin equal to the length is allowed and yields an empty string.
  EXPECT_EQ(units(s->substring(5)), u"");
  EXPECT_EQ(units(s->substring(0)), u"hello");

  const int32_t index = code::StringIndexOutOfBounds;
  EXPECT_EQ(thrownBy([&] { s->charAt(-1); }), stringFailure(index, 441));
  EXPECT_EQ(thrownBy([&] { s->charAt(5); }), stringFailure(index, 443));
  EXPECT_EQ(thrownBy([&] { s->substring(-1, 2); }), stringFailure(index, 359));
  EXPECT_EQ(thrownBy([&] { s->substring(0, 6); }), stringFailure(index, 361));
  EXPECT_EQ(thrownBy([&] { s->substring(3, 2); }), stringFailure(index, 363));
  // The one-argument form with a begin past the length reports the same failure as a begin greater
  // than the end.
  EXPECT_EQ(thrownBy([&] { s->substring(6); }), stringFailure(index, 363));
}

TEST(DStringTest, Searching) {
  DPtr<DString> s = u"abcab";
  struct Case {
    int32_t found;
    int32_t expected;
  };
  // A negative start is read as 0, and an empty needle is found at its start as long as that start
  // is no more than the length; past the length every search gives -1.
  const Case cases[] = {
      {s->indexOf(u'b'), 1},       {s->indexOf(u'z'), -1},    {s->indexOf(u'a', 1), 3},
      {s->indexOf(u'a', -7), 0},   {s->indexOf(u'b', 5), -1}, {s->lastIndexOf(u'a'), 3},
      {s->lastIndexOf(u'z'), -1},  {s->indexOf(u"ab"), 0},    {s->indexOf(u"ab", 1), 3},
      {s->indexOf(u"ab", -1), 0},  {s->indexOf(u"abx"), -1},  {s->indexOf(u"", 3), 3},
      {s->indexOf(u"", 5), 5},     {s->indexOf(u"", 6), -1},  {s->indexOf(u"b", 6), -1},
      {s->indexOf(u"abcabc"), -1},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].found, cases[i].expected) << "case " << i;
}

// compareTo gives -1, 0 or 1 rather than a difference of units, and a shorter prefix sorts first.
TEST(DStringTest, ComparisonGivesOnlySigns) {
  struct Case {
    const char16_t* left;
    const char16_t* right;
    int32_t expected;
  };
  const Case cases[] = {
      {u"abc", u"abd", -1}, {u"abd", u"abc", 1},       {u"ab", u"abc", -1},
      {u"abc", u"ab", 1},   {u"abc", u"abc", 0},       {u"", u"", 0},
      {u"a", u"z", -1},     {u"\xFFFF", u"\x0001", 1},  // units compare unsigned
  };
  for (const Case& c : cases) {
    DPtr<DString> left = c.left;
    EXPECT_EQ(left->compareTo(c.right), c.expected) << narrow(c.left);
  }
}

TEST(DStringTest, EqualityForms) {
  DPtr<DString> s = u"42";
  EXPECT_TRUE(s->equals(DPtr<DString>(u"42")));
  EXPECT_FALSE(s->equals(DPtr<DString>(u"4")));
  EXPECT_FALSE(s->equals(DPtr<DString>()));
  EXPECT_TRUE(s->equals(u"42"));
  EXPECT_FALSE(s->equals(u"420"));
  EXPECT_FALSE(s->equals(static_cast<const char16_t*>(nullptr)));

  // The object form compares with the other object's text.
  DPtr<DObject> number = new DInteger(42);
  // A DInteger holding 42 equals "42" because its text is compared, but the reverse call is false,
  // so this equality is not symmetric.
  EXPECT_TRUE(s->equals(number.get()));
  EXPECT_FALSE(s->equals(static_cast<DObject*>(nullptr)));
  EXPECT_FALSE(number->equals(s.get()));
}

TEST(DStringTest, PrefixAndSuffix) {
  DPtr<DString> s = u"_img_l_x";
  EXPECT_TRUE(s->startsWith(u"_img"));
  EXPECT_TRUE(s->startsWith(u""));
  EXPECT_FALSE(s->startsWith(u"_img_l_xy"));
  EXPECT_FALSE(s->startsWith(u"img"));
  EXPECT_TRUE(s->endsWith(u"_x"));
  EXPECT_TRUE(s->endsWith(u"_img_l_x"));
  EXPECT_FALSE(s->endsWith(u"a_img_l_x"));
  EXPECT_FALSE(s->endsWith(u"l"));
}

TEST(DStringTest, HashCodes) {
  // The hash is built as h = 31*h + unit over the units, so "a" gives 97 and "ab" gives 97*31 + 98
  // = 3105.
  EXPECT_EQ(DPtr<DString>(u"a")->hashCode(), 97);
  EXPECT_EQ(DPtr<DString>(u"ab")->hashCode(), 3105);
  EXPECT_EQ(DPtr<DString>(u"")->hashCode(), 0);
  // 32-bit wrap-around, the same value as the mobile profile's string hash.
  EXPECT_EQ(DPtr<DString>(u"polygenelubricants")->hashCode(), -2147483647 - 1);
}

TEST(DStringTest, UnchangedResultsAreTheSameObject) {
  DPtr<DString> plain = u"a b";
  // When trim or replace changes nothing, the same object comes back rather than a copy, and an
  // empty target counts as no change.
  EXPECT_EQ(plain->trim(), plain);
  EXPECT_EQ(plain->replace(DPtr<DString>(u"x"), DPtr<DString>(u"y")), plain);
  EXPECT_EQ(plain->replace(DPtr<DString>(u""), DPtr<DString>(u"y")), plain);
  EXPECT_EQ(plain->toString(), plain);
  DPtr<DString> empty = u"";
  EXPECT_EQ(empty->replace(u'a', u'b'), empty);
  EXPECT_EQ(empty->trim(), empty);

  // These always copy.
  EXPECT_NE(plain->replace(u'x', u'y'), plain);
  EXPECT_NE(plain->toLowerCase(), plain);
  // A count of 1 shows that none of the calls above kept an extra reference to the string.
  EXPECT_EQ(plain->getRefCount(), 1);
}

TEST(DStringTest, TrimDropsUnitsUpToBlank) {
  EXPECT_EQ(units(DPtr<DString>(u"  ")->trim()), u"");
  // Trim removes every unit up to and including the blank (0x20) from both ends, control units
  // such as 0x01 included.
  EXPECT_EQ(units(DPtr<DString>(u"\t\x01 a b\r\n")->trim()), u"a b");
  EXPECT_EQ(units(DPtr<DString>(u"a ")->trim()), u"a");
  // 0x21 is just above the blank, so it stays.
  EXPECT_EQ(units(DPtr<DString>(u"\x21!")->trim()), u"!!");
}

TEST(DStringTest, Replacing) {
  struct Case {
    const char16_t* text;
    const char16_t* target;
    const char16_t* replacement;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"aaa", u"aa", u"b", u"ba"}, {u"a.b.c", u".", u"::", u"a::b::c"}, {u"xyx", u"x", u"", u"y"},
      {u"abc", u"abc", u"z", u"z"}, {u"abab", u"ab", u"ab", u"abab"},
  };
  for (const Case& c : cases) {
    DPtr<DString> text = c.text;
    EXPECT_EQ(units(text->replace(DPtr<DString>(c.target), DPtr<DString>(c.replacement))),
              c.expected)
        << narrow(c.text);
  }
  // A null replacement is written as the text "null".
  EXPECT_EQ(units(DPtr<DString>(u"a-b")->replace(DPtr<DString>(u"-"), nullptr)), u"anullb");
  EXPECT_EQ(units(DPtr<DString>(u"a-b-")->replace(u'-', u'+')), u"a+b+");
}

TEST(DStringTest, CaseFollowsUnicode) {
  // Letters change case beyond ASCII, while digits, punctuation and the lone surrogate 0xD800 are
  // left unchanged.
  DPtr<DString> mixed = u"Ab9-Z\xD800\xC9t\xE9 \x0416";
  EXPECT_EQ(units(mixed->toLowerCase()), u"ab9-z\xD800\xE9t\xE9 \x0436");
  EXPECT_EQ(units(mixed->toUpperCase()), u"AB9-Z\xD800\xC9T\xC9 \x0416");
}

TEST(DStringTest, ZeroUnitsAreKept) {
  // The explicit length keeps the embedded zero unit, so the string has three units.
  DPtr<DString> withZero = new DString(u"a\0b", 3);
  EXPECT_EQ(withZero->length(), 3);
  EXPECT_EQ(withZero->indexOf(u'b'), 2);
  EXPECT_EQ((withZero + u"!")->length(), 4);
  EXPECT_FALSE(withZero->equals(u"a"));
}

TEST(DStringTest, ClassNames) {
  DPtr<DString> s = u"";
  EXPECT_STREQ(s->getClassName(), "DString");
  EXPECT_TRUE(s->isClassW(u"DString"));
  // isClass matches the exact class name only, not a base class such as DObject.
  EXPECT_FALSE(s->isClass("DObject"));
}

}  // namespace
