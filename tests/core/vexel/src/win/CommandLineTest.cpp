#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "win/CommandLine.h"

namespace {

using Entries = std::vector<std::pair<std::u16string, std::u16string>>;

// The entries the tokens of `line` make, in the order they are stored. The line sits in a
// buffer whose units after its terminator are not blank, so a read past the end shows.
Entries entriesOf(std::u16string line) {
  line += u'\0';
  line += u"99 junk=yes";
  Entries entries;
  tqm::host::parseCommandLine(line.data(), [&](std::u16string_view key, std::u16string_view value) {
    entries.emplace_back(key, value);
  });
  return entries;
}

TEST(CommandLineTest, TokensBecomeEntries) {
  struct Case {
    const char16_t* line;
    Entries expected;
  };
  const Case cases[] = {
      {u"", {}},
      {u"   ", {}},
      {u"/width 320 /height 240", {{u"RESOLUTION", u"320x240"}}},
      {u"  /height 240   /width 320  ", {{u"RESOLUTION", u"320x240"}}},
      {u"/width 320", {}},
      {u"/width 0 /height 240", {}},
      {u"/width -5 /height 240", {}},
      {u"/graphicsystem OpenGL_es", {{u"GRAPHICSYSTEM", u"opengl_es"}}},
      {u"/graphicsystem razterizer k=v", {{u"k", u"v"}}},
      // The value is joined by one character of its own and the next token is skipped anyway.
      {u"/width:320 k=v /height 200", {{u"RESOLUTION", u"320x200"}}},
      {u"/widthX640 skipped=1 /height:480", {{u"RESOLUTION", u"640x480"}}},
      {u"/width 640 /height:480", {{u"RESOLUTION", u"640x480"}}},
      {u"a=", {{u"a", u""}}},
      {u"=b", {{u"", u"b"}}},
      {u"key=a=b", {{u"key", u"a=b"}}},
      {u"k=1 k=2", {{u"k", u"1"}, {u"k", u"2"}}},
      {u"plain words", {}},
      {u"tab\tkey=v", {{u"tab\tkey", u"v"}}},
      {u"/nofullscreen x=1", {{u"NOFULLSCREEN", u"true"}, {u"x", u"1"}}},
      {u"/nofullscreenplease", {{u"NOFULLSCREEN", u"true"}}},
      // The value starts after the separator and runs to the next terminator: the rest of the
      // line, which is not cut into tokens yet.
      {u"/resoultion 1x2 a=b", {{u"RESOULTION", u"1x2 a=b"}, {u"a", u"b"}}},
      // A switch that ends the line has no value: nothing after it is read.
      {u"/width", {}},
      {u"/height 240 /width", {}},
      {u"/resoultion", {}},
      {u"/graphicsystem", {}},
      {u"/width ", {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.line, test.line + std::u16string_view(test.line).size()));
    EXPECT_EQ(entriesOf(test.line), test.expected);
  }
}

TEST(CommandLineTest, BlanksEndingTokensBecomeTerminators) {
  std::u16string line = u"a=1 b=2";
  tqm::host::parseCommandLine(line.data(), [](std::u16string_view, std::u16string_view) {});
  EXPECT_EQ(line, std::u16string(u"a=1\0b=2", 7));
}

TEST(CommandLineTest, LongLinesAreTokenisedWholeButCopiedCut) {
  std::u16string line(1490, u'x');
  line += u" last=end";
  ASSERT_EQ(line.size(), 1499u);
  EXPECT_EQ(tqm::host::commandLineCopy(line), line.substr(0, 1023));
  EXPECT_EQ(entriesOf(line), (Entries{{u"last", u"end"}}));
  EXPECT_EQ(tqm::host::commandLineCopy(u"short"), u"short");
}

TEST(CommandLineTest, ArgumentsJoinWithBlanks) {
  const char* argv[] = {"zelvar", "/width", "320", "name=Zoë"};
  EXPECT_EQ(tqm::host::commandLineOf(4, argv), u"/width 320 name=Zoë");
  EXPECT_EQ(tqm::host::commandLineOf(1, argv), u"");
}

}  // namespace
