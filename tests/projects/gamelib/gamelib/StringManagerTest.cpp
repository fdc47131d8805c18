#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/io/DByteArrayInputStream.h"
#include "common/lang/DExceptionBase.h"
#include "gamelib/GameLib.h"
#include "gamelib/StringManager.h"
#include "projects/gamelib/gamelib/AssetArchive.h"
#include "projects/gamelib/gamelib/ShownText.h"
#include "support/ByteArrays.h"
#include "support/Narrow.h"
#include "support/Thrown.h"

namespace tqm::gamelib {
namespace {

using io::DByteArrayInputStream;
using io::DDataInputStream;

std::string valueOf(StringManager& table, const std::u16string& key) {
  return text(table.getString(DPtr<DString>(key.c_str())));
}

DPtr<DDataInputStream> streamOf(const std::string& bytes) {
  return new DDataInputStream(new DByteArrayInputStream(bytesOf(bytes)));
}

std::vector<std::string> linesOf(const std::string& bytes, int32_t mode) {
  DPtr<DDataInputStream> in = streamOf(bytes);
  std::vector<std::string> lines;
  try {
    while (DPtr<DString> line = StringManager::readLine(in, mode)) lines.push_back(text(line));
  } catch (const lang::DExceptionBase& e) {
    if (!e.matches(lang::DExceptionCode::EOF_)) throw;
  }
  return lines;
}

TEST(StringManagerTest, LinesBecomeEntriesWithNothingTrimmed) {
  AssetArchive archive;
  archive.add("t.dat",
              "KEY=a=b\n=x\nEMPTY=\n KEY = 5\n//NOTE=1\n\nno separator\nDUP=1\nDUP=2\nlower=v\n");
  archive.mount();
  DPtr<StringManager> table = StringManager::createAndLoad(u"t.dat", 0, false);
  struct Case {
    std::u16string key;
    std::string value;
  };
  const Case cases[] = {
      {u"KEY", "a=b"},  {u"", "x"},        {u"EMPTY", ""},
      {u" KEY ", " 5"}, {u"DUP", "2"},     {u"lower", "v"},
      // Absent keys answer themselves: the comment and the line without '=' stored nothing.
      {u"//NOTE", "//NOTE"}, {u"no separator", "no separator"}, {u"LOWER", "LOWER"},
  };
  for (const Case& c : cases) EXPECT_EQ(valueOf(*table, c.key), c.value) << narrow(c.key);
}

TEST(StringManagerTest, UpperKeysAndOtherSeparators) {
  AssetArchive archive;
  archive.add("t.dat", "mixed=1\n").add("colon.dat", "KEY: value\nB:x\n");
  archive.mount();
  DPtr<StringManager> table = new StringManager(false);
  table->load(u"t.dat", 0, true, true);
  EXPECT_EQ(valueOf(*table, u"MIXED"), "1");

  StringManager::s_separator = u':';
  table->load(u"colon.dat", 0, true, false);
  StringManager::s_separator = u'=';
  // Any separator but '=' has its value start one unit later.
  EXPECT_EQ(valueOf(*table, u"KEY"), "value");
  EXPECT_EQ(valueOf(*table, u"B"), "");
}

TEST(StringManagerTest, IncludesResolveAgainstTheFolderOfTheFirstFile) {
  AssetArchive archive;
  archive.add("dat/cfg_en.dat", utfLines({"A=records", "#include_txt Sub/File.TXT",
                                          "#INCLUDE same.dat", "HELP=#INCLUDE_TXT help.txt",
                                          "GONE=#INCLUDE_TXT missing.txt", "#INCLUDE nothing.dat",
                                          "LAST=1"}))
      .add("dat/sub/file.txt", "B=bytes\r\n#INCLUDE_JAVAUTF nested.dat\n")
      // Nested includes are resolved against "dat/", not against "dat/sub/".
      .add("dat/nested.dat", utfLines({"C=nested"}))
      .add("dat/same.dat", utfLines({"D=same mode"}))
      .add("dat/help.txt", "line 1\r\nline 2");
  archive.mount();
  DPtr<StringManager> table = StringManager::createAndLoad(u"/dat/cfg_en.dat", 1, false);
  EXPECT_EQ(valueOf(*table, u"A"), "records");
  EXPECT_EQ(valueOf(*table, u"B"), "bytes");
  EXPECT_EQ(valueOf(*table, u"C"), "nested");
  EXPECT_EQ(valueOf(*table, u"D"), "same mode");
  EXPECT_EQ(valueOf(*table, u"HELP"), "line 1\nline 2\n");
  EXPECT_EQ(valueOf(*table, u"GONE"), "");
  EXPECT_EQ(valueOf(*table, u"LAST"), "1");
}

TEST(StringManagerTest, IncludeCyclesEnd) {
  AssetArchive archive;
  archive.add("a.txt", "A=1\n#INCLUDE b.txt\n").add("b.txt", "B=2\n#INCLUDE a.txt\n#INCLUDE b.txt\n");
  archive.mount();
  DPtr<StringManager> table = StringManager::createAndLoad(u"a.txt", 0, false);
  EXPECT_EQ(valueOf(*table, u"A"), "1");
  EXPECT_EQ(valueOf(*table, u"B"), "2");
}

TEST(StringManagerTest, MissingFilesAndTheTxtSuffix) {
  AssetArchive archive;
  archive.add("opts.txt", "O=1\n").add("more.dat", "M=2\n");
  archive.mount();
  DPtr<StringManager> table = new StringManager(true);
  table->load(u"opts", 0, true, false);
  EXPECT_EQ(valueOf(*table, u"O"), "1");
  // A name with a '.' is taken as it is.
  table->load(u"more.dat", 0, false, false);
  EXPECT_EQ(valueOf(*table, u"M"), "2");
  // Without a reset a missing file changes nothing; with one it empties the table.
  table->load(u"absent.dat", 0, false, false);
  EXPECT_EQ(valueOf(*table, u"O"), "1");
  table->load(u"absent.dat", 0, true, false);
  EXPECT_EQ(valueOf(*table, u"O"), "O");
}

// A table of string records ends with its last record. Data that ends inside a record (one that
// claims more bytes than are left, or a lone length byte) was cut or damaged: the load keeps the
// entries before it and fails naming the file, also as a table's include.
TEST(StringManagerTest, RecordsEndingInTheMiddleFailNamingTheFile) {
  struct Case {
    const char* what;
    std::string tail;
    bool damaged;
  };
  const Case cases[] = {
      {"whole records", "", false},
      {"an empty last record", std::string(2, '\x00'), false},
      {"a record claiming more than is left", std::string("\x00\x09" "B=", 4), true},
      {"a record claiming thousands", std::string("\x10\xf3") + std::string(55, 'x'), true},
      {"a lone length byte", std::string(1, '\x00'), true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    AssetArchive archive;
    archive.add("cut.dat", utfLines({"A=1"}) + test.tail)
        .add("inc.dat", utfLines({"#INCLUDE_JAVAUTF cut.dat", "C=3"}));
    archive.mount();
    for (const char16_t* name : {u"cut.dat", u"inc.dat"}) {
      DPtr<StringManager> table = new StringManager(false);
      GameLib::s_damagedEntry = nullptr;
      EXPECT_EQ(raised([&] { table->load(name, 1, true, false); }) != 0, test.damaged)
          << narrow(name);
      EXPECT_EQ(text(GameLib::s_damagedEntry), test.damaged ? "cut.dat" : "(null)")
          << narrow(name);
      EXPECT_EQ(valueOf(*table, u"A"), "1") << narrow(name);
    }
  }
}

// A record cut inside a character (its length counts the lead byte of a two-byte character
// only) is damage, not the end of the data: the load keeps what came before it and fails naming
// the file, as do the whole-file read and a table whose value includes the file.
TEST(StringManagerTest, ARecordCutInsideACharacterFailsNamingTheFile) {
  const std::string damaged =
      utfLines({"A=1"}) + std::string("\x00\x03" "B=\xC3", 5) + utfLines({"C=3"});
  AssetArchive archive;
  archive.add("cut.dat", damaged).add("inc.dat", utfLines({"X=#INCLUDE_JAVAUTF cut.dat"}));
  archive.mount();
  DPtr<StringManager> table = new StringManager(false);
  const std::vector<std::pair<std::function<void()>, std::string>> reads = {
      {[&] { table->load(u"cut.dat", 1, true, false); }, "cut.dat"},
      {[&] { table->readIncludedText(u"cut.dat", 1); }, "cut.dat"},
      {[&] { StringManager::createAndLoad(u"inc.dat", 1, false); }, "inc.dat"},
  };
  for (const auto& [read, named] : reads) {
    GameLib::s_damagedEntry = nullptr;
    EXPECT_NE(raised(read), 0) << named;
    EXPECT_EQ(text(GameLib::s_damagedEntry), named);
  }
  EXPECT_EQ(valueOf(*table, u"A"), "1");
  EXPECT_EQ(valueOf(*table, u"C"), "C");
}

// An included file the archive cannot give fails the table that includes it, naming the
// included file, whether the parser passes over the failing line or not; a missing one is skipped.
TEST(StringManagerTest, AnUnreadableIncludedFileFailsTheTableNamingIt) {
  AssetArchive archive;
  archive.addUnreadable("bad.dat", utfLines({"B=2"}))
      .add("lines.dat", utfLines({"A=1", "#INCLUDE_JAVAUTF bad.dat", "C=3"}))
      .add("value.dat", utfLines({"X=#INCLUDE_JAVAUTF bad.dat"}))
      .add("absent.dat", utfLines({"#INCLUDE_JAVAUTF none.dat", "Y=#INCLUDE_JAVAUTF none.dat", "A=1"}));
  archive.mount();
  for (const char16_t* name : {u"lines.dat", u"value.dat", u"bad.dat"}) {
    GameLib::s_damagedEntry = nullptr;
    EXPECT_EQ(raised([&] { StringManager::createAndLoad(name, 1, false); }),
              lang::DExceptionCode::IO)
        << narrow(name);
    EXPECT_EQ(text(GameLib::s_damagedEntry), "bad.dat") << narrow(name);
  }
  GameLib::s_damagedEntry = nullptr;
  DPtr<StringManager> table = StringManager::createAndLoad(u"absent.dat", 1, false);
  EXPECT_EQ(valueOf(*table, u"A"), "1");
  EXPECT_EQ(valueOf(*table, u"Y"), "");
  EXPECT_FALSE(GameLib::s_damagedEntry);
}

// A table the data set must hold: missing, it fails naming it as asked for, whatever the search
// path.
TEST(StringManagerTest, ARequiredTableThatIsMissingFailsNamingIt) {
  AssetArchive archive;
  archive.add("dat/here.dat", utfLines({"A=1"}));
  archive.mount({u"r/"});
  DPtr<StringManager> table = new StringManager(false);
  table->loadRequired(u"/dat/here.dat", 1);
  EXPECT_EQ(valueOf(*table, u"A"), "1");
  GameLib::s_damagedEntry = nullptr;
  EXPECT_EQ(raised([&] { table->loadRequired(u"/dat/gone.dat", 1); }), lang::DExceptionCode::IO);
  EXPECT_EQ(text(GameLib::s_damagedEntry), "dat/gone.dat");
}

// A required table that lacks a key it must hold, or holds fewer items in a list than asked
// for, is damaged: it fails naming the entry that the search path found.
TEST(StringManagerTest, ARequiredTableWithoutAKeyItMustHoldFailsNamingIt) {
  const StringManager::RequiredKey keys[] = {{u"TITLE"}, {u"LIST", 3}};
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    bool damaged;
  } cases[] = {
      {"all there", {"TITLE=t", "LIST=a;b;c"}, false},
      {"more items, empty ones", {"TITLE=", "LIST=a;;;"}, false},
      {"a text missing", {"LIST=a;b;c"}, true},
      {"a list short", {"TITLE=t", "LIST=a;b"}, true},
      {"keys in another case", {"title=t", "list=a;b;c"}, true},
      {"nothing", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AssetArchive archive;
    archive.add("r/dat/t.dat", utfLines(c.lines));
    archive.mount({u"r/"});
    GameLib::s_damagedEntry = nullptr;
    DPtr<StringManager> table = new StringManager(false);
    EXPECT_EQ(raised([&] { table->loadRequired(u"/dat/t.dat", 1, keys); }),
              c.damaged ? lang::DExceptionCode::IO : 0);
    EXPECT_EQ(text(GameLib::s_damagedEntry), c.damaged ? "r/dat/t.dat" : "(null)");
  }
}

TEST(StringManagerTest, GetIntReadsDecimalAndLowerCaseHex) {
  AssetArchive archive;
  archive.add("n.dat", "DEC=12\nNEG=-7\nHEX=0x1F\nUPPERHEX=0X1F\nWORD=abc\nBLANK= 5\nEMPTY=\n");
  archive.mount();
  DPtr<StringManager> table = StringManager::createAndLoad(u"n.dat", 0, false);
  const std::pair<const char16_t*, int32_t> cases[] = {
      {u"DEC", 12},  {u"NEG", -7},   {u"HEX", 31},    {u"UPPERHEX", 99},
      {u"WORD", 99}, {u"BLANK", 99}, {u"EMPTY", 99},  {u"ABSENT", 99},
  };
  for (const auto& [key, expected] : cases)
    EXPECT_EQ(table->getInt(key, 99), expected) << narrow(key);
}

TEST(StringManagerTest, LineModes) {
  struct Case {
    const char* what;
    std::string bytes;
    int32_t mode;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"CR LF ends one line", "a\r\nb\n", 0, {"a", "b"}},
      {"a lone CR swallows the next unit", "ab\rcd\n", 0, {"ab", "d"}},
      {"a last line without its end", "a\nlast", 0, {"a", "last"}},
      {"an empty line stays", "a\n\nb\n", 0, {"a", "", "b"}},
      {"the byte-order mark is dropped", "\xEF\xBB\xBFK=v\n", 2, {"K=v"}},
      {"two- and three-byte characters", "\xC3\xA4\xE2\x82\xAC\n", 2, {"??"}},
      {"records", utfRecord("one") + utfRecord("") + utfRecord("two"), 1, {"one", "", "two"}},
  };
  for (const Case& c : cases) EXPECT_EQ(linesOf(c.bytes, c.mode), c.lines) << c.what;
}

TEST(StringManagerTest, Utf8CharactersDecode) {
  DPtr<DDataInputStream> in = streamOf("A\xC3\xA4\xE2\x82\xAC\xEF\xBB\xBF");
  EXPECT_EQ(StringManager::readUtf8Char(in), u'A');
  EXPECT_EQ(StringManager::readUtf8Char(in), 0xE4);
  EXPECT_EQ(StringManager::readUtf8Char(in), 0x20AC);
  EXPECT_EQ(StringManager::readUtf8Char(in), 0xFEFF);
}

TEST(StringManagerTest, SplitKeepsEmptyPieces) {
  const std::pair<const char16_t*, std::vector<std::string>> cases[] = {
      {u"a;;b", {"a", "", "b"}}, {u"a;", {"a", ""}},        {u"", {""}},
      {u";", {"", ""}},          {u"img;snd/", {"img", "snd/"}},
  };
  for (const auto& [input, expected] : cases) {
    DPtr<lang::DObjectArrayOf<DString>> pieces = StringManager::split(input, u';');
    std::vector<std::string> actual;
    for (int32_t i = 0; i < pieces->length; ++i) actual.push_back(text(pieces[i]));
    EXPECT_EQ(actual, expected) << narrow(input);
  }
}

}  // namespace
}  // namespace tqm::gamelib
