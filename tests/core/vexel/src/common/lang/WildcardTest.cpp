#include <gtest/gtest.h>

#include "common/lang/Wildcard.h"
#include "support/Narrow.h"

using namespace tqm::lang;

namespace {

TEST(WildcardTest, Matching) {
  struct Case {
    const char16_t* pattern;
    const char16_t* text;
    int32_t flags;
    int32_t expected;  // 0 match, 1 no match
  };
  const Case cases[] = {
      {u"a*c", u"abbc", 0, 0},
      {u"a*c", u"ac", 0, 0},
      {u"a*c", u"abcd", 0, 1},
      {u"a*c", u"acbc", 0, 0},  // the first candidate fails, a later one matches
      {u"a?c", u"ac", 0, 1},
      {u"a?c", u"abc", 0, 0},
      {u"a\\*", u"a*", 0, 0},
      {u"a\\*", u"ab", 0, 1},
      {u"a\\*", u"a*b", 0, 1},
      {u"a**", u"a", 0, 0},
      {u"a*", u"anything at all", 0, 0},
      {u"*", u"", 0, 0},
      {u"", u"", 0, 0},
      {u"", u"a", 0, 1},
      {u"abc", u"ab", 0, 1},
      {u"*?", u"", 0, 1},
      {u"*?x", u"x", 0, 1},  // "?" after "*" takes the only unit, leaving none for "x"
      {u"*?x", u"ax", 0, 0},
      {u"*\\?", u"ab?", 0, 0},
      {u"*\\?", u"abc", 0, 1},
      {u"*.dat", u"cfg_en.dat", 0, 0},
      {u"*.dat", u"cfg_en.da", 0, 1},
      // With escaping off the backslash is an ordinary unit.
      {u"a\\*", u"a\\xyz", kFnmatchNoEscape, 0},
      {u"a\\*", u"a*", kFnmatchNoEscape, 1},
      // An escaping backslash that ends the pattern stands for itself.
      {u"a\\", u"a\\", 0, 0},
      {u"a\\", u"a", 0, 1},
      {u"*\\", u"ab\\", 0, 0},
      {u"*\\", u"ab", 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fnmatch(c.pattern, c.text, c.flags), c.expected)
        << narrow(c.pattern) << " / " << narrow(c.text);
  }
}

TEST(WildcardTest, NullTextsDoNotMatch) {
  EXPECT_EQ(fnmatch(nullptr, u"", 0), 1);
  EXPECT_EQ(fnmatch(u"*", nullptr, 0), 1);
}

}  // namespace
