/*
 * Tests DStringManager, which parses key=value text into a table of strings and answers getString,
 * getInt, getDimension and split. parseText reads a stream in one of three encodings: single
 * bytes, UTF-8 or string records. It follows #INCLUDE directives, opening each file through a
 * DResourceLocator under the folder of the file that started the parse. FolderLocator serves files
 * from a map and records every name asked for, so the tests can check which includes were
 * followed. Each fixture parse resets the table first.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/io/DByteArrayInputStream.h"
#include "common/io/DByteArrayOutputStream.h"
#include "common/io/DDataOutputStream.h"
#include "common/util/DStringManager.h"
#include "support/ByteArrays.h"
#include "support/DebugCapture.h"
#include "support/Narrow.h"
#include "support/Thrown.h"

namespace {

using tqm::io::DByteArrayInputStream;
using tqm::io::DByteArrayOutputStream;
using tqm::io::DDataOutputStream;
using tqm::io::DInputStream;
using tqm::lang::DObject;
using tqm::lang::DPtr;
using tqm::lang::DString;
using tqm::util::DResourceLocator;
using tqm::util::DResourceLocatorPtr;
using tqm::util::DStringManager;
namespace Code = tqm::lang::DExceptionCode;
namespace TextEncoding = tqm::util::TextEncoding;

DPtr<DInputStream> streamOf(const std::string& bytes) {
  return new DByteArrayInputStream(bytesOf(bytes));
}

// String records (encoding 1) of the given texts.
std::string recordsOf(const std::vector<std::u16string>& lines) {
  DPtr<DByteArrayOutputStream> bytes = new DByteArrayOutputStream();
  DPtr<DDataOutputStream> out = new DDataOutputStream(bytes);
  for (const std::u16string& line : lines) out->writeUTF(new DString(line.c_str()));
  return stringOf(bytes->toByteArray());
}

// Files by name, as a folder would hold them; a name it does not hold fails to open the way a
// missing file does.
class FolderLocator : public DObject, public DResourceLocator {
 public:
  explicit FolderLocator(std::map<std::u16string, std::string> files) : m_files(std::move(files)) {}

  // A name is recorded before the lookup, so failed opens appear in opened too; an unknown name
  // throws an IO exception, as a missing file would.
  DPtr<DInputStream> openResource(DPtr<DString> name) override {
    opened.emplace_back(name->view());
    auto file = m_files.find(std::u16string(name->view()));
    if (file == m_files.end())
      tqm::lang::throwException(Code::IO, u"FolderLocator", 1);
    return streamOf(file->second);
  }
  DObject* locatorOwner() override { return this; }

  std::vector<std::u16string> opened;

 private:
  std::map<std::u16string, std::string> m_files;
};

class DStringManagerTest : public ::testing::Test {
 protected:
  void parse(const std::string& bytes, int32_t encoding = TextEncoding::Bytes,
             bool upperKeys = false) {
    // Every parse runs under the name dat/main.txt with reset on, so each call replaces the
    // table's contents and include names resolve under dat/.
    table->parseText(u"dat/main.txt", streamOf(bytes), encoding, true, upperKeys);
  }
  FolderLocator* useFiles(std::map<std::u16string, std::string> files) {
    auto* locator = new FolderLocator(std::move(files));
    // The returned pointer is used only to read opened after parsing.
    table->setResourceLocator(DResourceLocatorPtr(locator));
    return locator;
  }
  // The value under `key`, or "<absent>".
  std::u16string value(const char16_t* key) {
    DPtr<DString> found = table->getString(key);
    return found ? std::u16string(found->view()) : u"<absent>";
  }

  DPtr<DStringManager> table = new DStringManager();
  DebugCapture quiet;
};

TEST_F(DStringManagerTest, LineRules) {
  parse(
      "a=b=c\n"
      " a = b \n"
      "=x\n"
      "//c=1\n"
      "  // d=1\n"
      "no separator\n"
      "\n"
      "k=\n"
      "Mixed=case");
  // Each line splits at its first '='. Keys and values keep their spaces, an empty key is allowed,
  // and a line without '=' is ignored. A line is a comment only when // opens it with no spaces
  // before, and keys are case sensitive.
  struct Case {
    const char16_t* key;
    const char16_t* value;
  } cases[] = {{u"a", u"b=c"},      {u" a ", u" b "},         {u"", u"x"},
               {u"//c", u"<absent>"}, {u"  // d", u"1"},        {u"no separator", u"<absent>"},
               {u"k", u""},          {u"Mixed", u"case"},      {u"MIXED", u"<absent>"}};
  for (const Case& c : cases) EXPECT_EQ(value(c.key), c.value) << narrow(c.key);
}

TEST_F(DStringManagerTest, UpperCaseKeysAndExactLookups) {
  parse("Level=3\nname=Ann=Lee", TextEncoding::Bytes, true);
  // With upperKeys on, parsed keys are stored upper-cased but lookups are not converted, so Level
  // misses and LEVEL finds 3.
  EXPECT_EQ(table->getInt(u"Level", 0), 0);
  EXPECT_EQ(table->getInt(u"LEVEL", 0), 3);
  EXPECT_EQ(value(u"NAME"), u"Ann=Lee");  // only the key is upper-cased
  // setString stores the key exactly as given, so Level and LEVEL now hold separate values.
  table->setString(u"Level", u"7");
  EXPECT_EQ(table->getInt(u"Level", 0), 7);
  EXPECT_EQ(table->getInt(u"LEVEL", 0), 3);

  // getStringOrKey falls back to the key itself when no value is stored under it.
  EXPECT_EQ(table->getStringOrKey(u"GRAPHICSYSTEM")->view(), u"GRAPHICSYSTEM");
  EXPECT_EQ(table->getStringOrKey(u"NAME")->view(), u"Ann=Lee");

  // A resetting parse starts over, also from a missing stream.
  table->parseText(u"other.ini", nullptr, TextEncoding::Bytes, true, false);
  EXPECT_EQ(value(u"Level"), u"<absent>");
  EXPECT_EQ(value(u"LEVEL"), u"<absent>");
}

TEST_F(DStringManagerTest, LineEnds) {
  struct Case {
    const char* what;
    int32_t encoding;
  } encodings[] = {{"bytes", TextEncoding::Bytes}, {"utf-8", TextEncoding::Utf8}};
  for (const Case& c : encodings) {
    SCOPED_TRACE(c.what);
    // After a lone CR the next unit is lost: "Xd=4" reads as "d=4".
    parse("a=1\r\nb=2\nc=3\rXd=4\n\r\n\ne=5", c.encoding);
    // CRLF and LF end a line the same way, and the empty lines formed by "\n\r\n\n" define
    // nothing.
    EXPECT_EQ(value(u"a"), u"1");
    EXPECT_EQ(value(u"b"), u"2");
    EXPECT_EQ(value(u"c"), u"3");
    EXPECT_EQ(value(u"d"), u"4");
    EXPECT_EQ(value(u"Xd"), u"<absent>");
    EXPECT_EQ(value(u"e"), u"5");  // the last line needs no line end
  }
  parse("a=1\r");  // a CR at the very end still ends the line
  EXPECT_EQ(value(u"a"), u"1");
}

TEST_F(DStringManagerTest, CharacterDecoding) {
  // In the byte encoding each byte becomes one unit by sign extension: 0x7F stays U+007F, 0x80
  // becomes U+FF80 and 0xE9 becomes U+FFE9.
  parse("k=\x7F\x80\xE9\nj=\x41");
  EXPECT_EQ(value(u"k"), u"\u007F\uFF80\uFFE9");  // bytes are sign-extended, not Latin-1
  EXPECT_EQ(value(u"j"), u"A");

  // A leading EF BB BF is removed, and the two- and three-byte sequences decode to U+00E9 and
  // U+20AC.
  parse("\xEF\xBB\xBFkey=caf\xC3\xA9 \xE2\x82\xAC", TextEncoding::Utf8);
  EXPECT_EQ(value(u"key"), u"caf\u00E9 \u20AC");
  // Each lead byte at the edges of its class, unvalidated; U+FEFF is dropped anywhere.
  parse("e=\x7F|\x80\x81|\xDF\xBF|\xE0\xA0\x80|\xEF\xBB\xBF|\xFF\x80\x81", TextEncoding::Utf8);
  // Trailing bytes are not checked. 0x80 0x81 decodes as a two-byte form: (0x80 & 0x1F) << 6 |
  // (0x81 & 0x3F) = 1. 0xFF 0x80 0x81 decodes as three bytes: (0xFF & 0x0F) << 12 | 0 | 1 =
  // 0xF001.
  EXPECT_EQ(value(u"e"), u"\u007F|\u0001|\u07FF|\u0800||\uF001");

  // String records keep line breaks; a record cut short is lost and ends the text.
  std::string records = recordsOf({u"a=x\ny", u"b=\u00E9", u"c=3"});
  // Dropping the last byte leaves the c=3 record short, so only a and b are read.
  parse(records.substr(0, records.size() - 1), TextEncoding::StringRecords);
  EXPECT_EQ(value(u"a"), u"x\ny");
  EXPECT_EQ(value(u"b"), u"\u00E9");
  EXPECT_EQ(value(u"c"), u"<absent>");
}

TEST_F(DStringManagerTest, IncludesComeFromTheTopLevelFolder) {
  FolderLocator* files = useFiles({
      {u"dat/sub/names.txt", "n=1\nkey=from sub\n#include_txt other.txt"},
      {u"dat/other.txt", "o=2"},
      {u"dat/oo", "skip=unit after keyword"},
      {u"dat/text.bin", recordsOf({u"line one", u"line two"})},
      {u"dat/plain.txt", "x\r\ny"},
  });
  // Every include name resolves under dat/, the folder of the top-level file, even inside
  // dat/sub/names.txt, which is why its other.txt opens as dat/other.txt. The keyword may be in
  // any case, and trailing spaces after the name are trimmed.
  parse(
      "key=main\n"
      "#Include Sub/Names.TXT  \n"
      "#INCLUDE missing.txt\n"
      "after=failure\n"
      "#INCLUDE_TXTfoo\n"
      "v=#INCLUDE_JAVAUTF text.bin\n"
      "w=#include plain.txt\n"
      "key2=main\n");
  // opened lists every attempt in order, including the failed missing.txt. Names are lower-cased,
  // and the name starts one unit after the keyword, so #INCLUDE_TXTfoo opens dat/oo.
  EXPECT_EQ(files->opened, (std::vector<std::u16string>{u"dat/sub/names.txt", u"dat/other.txt",
                                                         u"dat/missing.txt", u"dat/oo",
                                                         u"dat/text.bin", u"dat/plain.txt"}));
  EXPECT_EQ(value(u"n"), u"1");
  EXPECT_EQ(value(u"o"), u"2");
  EXPECT_EQ(value(u"key"), u"from sub");  // the last definition wins
  // A line include that fails to open is skipped and the parse goes on.
  EXPECT_EQ(value(u"after"), u"failure");
  EXPECT_EQ(value(u"skip"), u"unit after keyword");
  // A value include sets the value to the file's lines, each followed by \n; _JAVAUTF reads string
  // records, and #include reads bytes with CRLF ending a line.
  EXPECT_EQ(value(u"v"), u"line one\nline two\n");
  EXPECT_EQ(value(u"w"), u"x\ny\n");
}

TEST_F(DStringManagerTest, ADirectiveEndingWithItsKeywordEndsTheParse) {
  // Lines and values exactly as long as their keyword, in any case.
  for (const char* directive :
       {"#INCLUDE_JAVAUTF", "#include_txt", "#INCLUDE", "v=#INCLUDE_JAVAUTF", "v=#Include_Txt",
        "v=#include"}) {
    SCOPED_TRACE(directive);
    FolderLocator* files = useFiles({});
    // With nothing after the keyword, reading the name runs past the end of the line and throws
    // StringIndexOutOfBounds. The lines before it stay, nothing after it is read, and no file is
    // opened.
    EXPECT_EQ(thrownBy([&] { parse(std::string("a=1\n") + directive + "\nb=2"); }).code,
              Code::StringIndexOutOfBounds);
    EXPECT_TRUE(files->opened.empty());
    EXPECT_EQ(value(u"a"), u"1");
    EXPECT_EQ(value(u"b"), u"<absent>");
  }
}

TEST_F(DStringManagerTest, ABlankNameNamesTheFolder) {
  // One unit after the keyword is enough: the name is empty, and the path is the folder.
  FolderLocator* files = useFiles({});
  // Each directive has exactly one unit after its keyword, so its name is empty and it asks for
  // dat/ itself, which fails; line includes then carry on.
  parse("#INCLUDE_TXT \n#include_javautf  \t\n#INCLUDE \nb=2");
  EXPECT_EQ(value(u"b"), u"2");
  // A value include of the folder fails the way any unopenable name does.
  EXPECT_EQ(thrownBy([&] { parse("a=1\nv=#INCLUDE_TXT \nb=2"); }).code, Code::IO);
  EXPECT_EQ(value(u"a"), u"1");
  EXPECT_EQ(value(u"b"), u"<absent>");
  // The three line includes and the one value include each asked for dat/.
  EXPECT_EQ(files->opened, std::vector<std::u16string>(4, u"dat/"));
}

TEST_F(DStringManagerTest, IncludeCyclesAndDepthStop) {
  // A file that includes itself, or the file that started the parse, is not read again.
  FolderLocator* files =
      useFiles({{u"dat/loop.txt", "#INCLUDE loop.txt\n#INCLUDE main.txt\nin=loop"}});
  // Neither loop.txt nor main.txt is opened a second time, since the file that started the parse
  // counts as already read.
  parse("#INCLUDE loop.txt\n#INCLUDE main.txt\nafter=1");
  EXPECT_EQ(files->opened, std::vector<std::u16string>{u"dat/loop.txt"});
  EXPECT_EQ(value(u"in"), u"loop");
  EXPECT_EQ(value(u"after"), u"1");

  // A chain of distinct files stops at the depth limit.
  std::map<std::u16string, std::string> chain;
  for (int i = 1; i <= 12; ++i) {
    chain[u"dat/" + std::u16string(1, u'a' + i)] =
        "#INCLUDE " + std::string(1, static_cast<char>('a' + i + 1)) + "\n" +
        std::string(1, static_cast<char>('a' + i)) + "=" + std::to_string(i);
  }
  files = useFiles(chain);
  // Each file includes the next letter before its own definition. Opening stops after
  // kMaxIncludeDepth files, and the values show b through i read but not j.
  parse("#INCLUDE b");
  EXPECT_EQ(files->opened.size(), static_cast<size_t>(tqm::util::TextTable::kMaxIncludeDepth));
  EXPECT_EQ(value(u"b"), u"1");
  EXPECT_EQ(value(u"i"), u"8");
  EXPECT_EQ(value(u"j"), u"<absent>");
}

TEST_F(DStringManagerTest, WithoutALocator) {
  // Include lines are skipped; a value include has nothing to read from.
  EXPECT_EQ(thrownBy([&] { parse("#INCLUDE a.txt\na=1\nb=#INCLUDE b.txt\nc=3"); }).code,
            Code::NullPointer);
  // The NullPointer from the value include ends the parse, so a is set and c is not.
  EXPECT_EQ(value(u"a"), u"1");
  EXPECT_EQ(value(u"c"), u"<absent>");
  // load also needs a locator and throws NullPointer without one.
  EXPECT_EQ(thrownBy([&] { table->load(u"x.txt", TextEncoding::Bytes, false); }).code,
            Code::NullPointer);
}

TEST_F(DStringManagerTest, Numbers) {
  parse("n=42\nneg=-4\nhex=0x1F\nHEX=0X1F\nblank= 5\nword=five");
  // getInt reads signed decimal and a lower-case 0x prefix. It rejects 0X, a leading blank and
  // words, and anything unreadable or absent gives the default.
  struct Case {
    const char16_t* key;
    int32_t expected;
  } cases[] = {{u"n", 42},     {u"neg", -4},    {u"hex", 31},    {u"HEX", -1},
               {u"blank", -1}, {u"word", -1},   {u"absent", -1}};
  for (const Case& c : cases) EXPECT_EQ(table->getInt(c.key, -1), c.expected) << narrow(c.key);
}

TEST_F(DStringManagerTest, Dimensions) {
  // getDimension reads a width, an x or X, then a height, allowing brackets and spaces and
  // ignoring anything after the height. A bad height gives -1 for the height only; a bad width or
  // no separator gives -1 for both.
  struct Case {
    const char* value;
    int32_t width;
    int32_t height;
  } cases[] = {{"320x240", 320, 240},   {"320X240", 320, 240},   {"(320 x 240)", 320, 240},
               {" 320 x 240 ", 320, 240}, {"640x480x16", 640, 480}, {"320xabc", 320, -1},
               {"abcx240", -1, -1},     {"320", -1, -1},         {"", -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    parse(std::string("RESOLUTION=") + c.value);
    DStringManager::Dimension size = table->getDimension(u"RESOLUTION");
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
  }
  DStringManager::Dimension missing = table->getDimension(u"missing");
  EXPECT_EQ(missing.width, -1);
  EXPECT_EQ(missing.height, -1);
}

TEST_F(DStringManagerTest, Split) {
  // split cuts at every ';' and keeps empty pieces and spaces, so an empty text gives one empty
  // piece and ";" gives two.
  struct Case {
    const char16_t* text;
    std::vector<std::u16string> pieces;
  } cases[] = {{u"a;;b", {u"a", u"", u"b"}},
               {u";", {u"", u""}},
               {u"", {u""}},
               {u"img;snd/", {u"img", u"snd/"}},
               {u" x ", {u" x "}}};
  for (const Case& c : cases) {
    auto pieces = DStringManager::split(c.text);
    std::vector<std::u16string> got;
    for (int32_t i = 0; i < pieces->length; ++i) got.emplace_back(pieces[i]->view());
    EXPECT_EQ(got, c.pieces) << narrow(c.text);
  }
}

}  // namespace
