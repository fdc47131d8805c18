/*
 * Tests LangInfo against a temporary archive. Each test mounts a language list "lang.dat", and for
 * some tests a flag image, before it touches LangInfo. The tests then check the languages listed,
 * the fallback when no list exists, damaged lists reported as IO errors with the entry noted, and
 * the stored choice. That choice is a "langid" file in the archive folder, holding a four-byte
 * big-endian index. Cases that change the mounted data call LangInfo::release() before the next
 * query.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/lang/DExceptionBase.h"
#include "gamelib/GameLib.h"
#include "gamelib/LangInfo.h"
#include "projects/gamelib/gamelib/AssetArchive.h"
#include "projects/gamelib/gamelib/ShownText.h"
#include "support/Narrow.h"
#include "support/Thrown.h"

namespace tqm::gamelib {
namespace {

// Writes the four bytes most significant first, as "langid" holds them. For example, 1 gives 00 00
// 00 01, and -1 becomes FF FF FF FF through the unsigned cast.
std::string bigEndian(int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

class LangInfoTest : public ::testing::Test {
 protected:
  // Two languages; only the first has a flag.
  void mountTwoLanguages() {
    // Only "en" gets a 4 x 3 flag, so the tests expect getFlag(0) to have width 4 and getFlag(1)
    // to be null.
    m_archive.add("lang.dat", utfLines({"LANG=English;Deutsch", "ID=en;de"}))
        .add("img/lang_en.png", plainPng(4, 3, 0xFF0000FF));
    m_archive.mount({u"img/"});
  }
  // Overwrites the stored choice. An empty string still leaves a file, which the existence test
  // relies on.
  void storeId(const std::string& bytes) { m_archive.folder().writeFile("langid", bytes); }
  std::string storedId() const { return m_archive.folder().readFile("langid"); }
  bool idFileExists() const { return std::filesystem::exists(m_archive.folder().path() / "langid"); }

  AssetArchive m_archive;
};

TEST_F(LangInfoTest, ListsTheLanguagesAndTheirFlags) {
  mountTwoLanguages();
  DPtr<LangInfo> languages = LangInfo::getInstance();
  EXPECT_EQ(LangInfo::getLanguageCount(), 2);
  EXPECT_EQ(text(languages->getLanguageName(1)), "Deutsch");
  EXPECT_EQ(text(LangInfo::getCurrentLanguage()), "en");
  ASSERT_TRUE(languages->getFlag(0));
  EXPECT_EQ(languages->getFlag(0)->getWidth(), 4);
  EXPECT_FALSE(languages->getFlag(1));
  EXPECT_EQ(LangInfo::getInstance(), languages);
}

// With no lang.dat, the keys themselves stand in: one language named "LANG" with the code "ID".
TEST_F(LangInfoTest, WithoutALanguageFileTheKeysAreTheOneLanguage) {
  m_archive.mount();
  EXPECT_EQ(LangInfo::getLanguageCount(), 1);
  EXPECT_EQ(text(LangInfo::getCurrentLanguage()), "ID");
  EXPECT_EQ(text(LangInfo::getInstance()->getLanguageName(0)), "LANG");
}

// A language list the archive cannot give, or one that has lost its names or its codes (as when
// its records end early), is damaged data.
TEST_F(LangInfoTest, ALanguageListUnreadableOrWithoutNamesOrCodesIsDamaged) {
  struct Case {
    const char* what;
    std::string list;
    bool unreadable;
  };
  // "unreadable" fails in the archive, the next two parse but lack one key, and "empty" lacks
  // both. Each must end in an IO error.
  const Case cases[] = {
      {"unreadable", utfLines({"LANG=English", "ID=en"}), true},
      {"no codes", utfLines({"LANG=English;Deutsch"}), false},
      {"no names", utfLines({"ID=en;de"}), false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    AssetArchive archive;
    if (c.unreadable)
      archive.addUnreadable("lang.dat", c.list);
    else
      archive.add("lang.dat", c.list);
    archive.mount();
    // Clearing the note first makes the check below see only what this case's load recorded.
    LangInfo::release();
    GameLib::s_damagedEntry = nullptr;
    EXPECT_EQ(raised([] { LangInfo::getLanguageCount(); }), lang::DExceptionCode::IO) << c.what;
    EXPECT_EQ(text(GameLib::s_damagedEntry), "lang.dat") << c.what;
  }
}

TEST_F(LangInfoTest, TheStoredChoiceSelectsTheLanguage) {
  struct Case {
    const char* what;
    std::string stored;
    const char* code;
  };
  // Index 2 is past two languages, -1 is negative, and two bytes are too short to be an int. Each
  // falls back to the first language, "en".
  const Case cases[] = {
      {"the second language", bigEndian(1), "de"},
      {"an index past the languages", bigEndian(2), "en"},
      {"a negative index", bigEndian(-1), "en"},
      {"a file shorter than an int", std::string("\x00\x01", 2), "en"},
  };
  mountTwoLanguages();
  for (const Case& c : cases) {
    storeId(c.stored);
    LangInfo::release();
    EXPECT_EQ(text(LangInfo::getCurrentLanguage()), c.code) << c.what;
  }
}

// A single zero byte counts as a stored choice and reads as index 0. No file also reads as 0, but
// does not count as existing.
TEST_F(LangInfoTest, AStoredChoiceExistsOnlyWhenTheFileHoldsBytes) {
  mountTwoLanguages();
  EXPECT_FALSE(LangInfo::languageIdExists());
  EXPECT_EQ(LangInfo::getInstance()->readLanguageId(), 0);
  storeId("");
  EXPECT_FALSE(LangInfo::languageIdExists());
  storeId(std::string(1, '\0'));
  EXPECT_TRUE(LangInfo::languageIdExists());
  EXPECT_EQ(LangInfo::getInstance()->readLanguageId(), 0);
  storeId(bigEndian(7));
  EXPECT_EQ(LangInfo::getInstance()->readLanguageId(), 7);
}

TEST_F(LangInfoTest, TheCurrentIdIsTheStoredChoiceUntilOneIsMade) {
  mountTwoLanguages();
  storeId(bigEndian(1));
  // A LangInfo built directly has index -1 until currentLanguageId reads the file. Later changes
  // to the file do not reach it.
  DPtr<LangInfo> unloaded = new LangInfo();
  EXPECT_EQ(unloaded->getCurrentIndex(), -1);
  EXPECT_EQ(unloaded->currentLanguageId(), 1);
  // The choice read is kept: the file is not read again.
  EXPECT_EQ(unloaded->getCurrentIndex(), 1);
  storeId(bigEndian(0));
  EXPECT_EQ(unloaded->currentLanguageId(), 1);
  // getInstance was not called earlier in this test, so it builds a new instance that sees the
  // freshly stored 0.
  EXPECT_EQ(LangInfo::getInstance()->currentLanguageId(), 0);
  LangInfo::getInstance()->setCurrentLanguage(1);
  EXPECT_EQ(LangInfo::getInstance()->currentLanguageId(), 1);
}

// Adapts a void* to the int counter each registered DCallBack increments.
void countCall(void* counter) { ++*static_cast<int*>(counter); }

TEST_F(LangInfoTest, ChoosingAnotherLanguageStoresItAndTellsEachListenerOnce) {
  mountTwoLanguages();
  DPtr<LangInfo> languages = LangInfo::getInstance();
  int calls = 0;
  languages->addListener(new util::DCallBack(&countCall, &calls));
  languages->addListener(new util::DCallBack(&countCall, &calls));

  // An index of -1 is refused: no file is written and the current index stays 0.
  languages->setCurrentLanguage(-1);
  EXPECT_FALSE(idFileExists());
  EXPECT_EQ(languages->getCurrentIndex(), 0);

  languages->setCurrentLanguage(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(storedId(), bigEndian(1));
  EXPECT_EQ(text(languages->getLanguageCode()), "de");
}

TEST_F(LangInfoTest, TheSameLanguageIsWrittenOnceAndTellsNoListener) {
  mountTwoLanguages();
  // Trailing bytes after the stored index are dropped, because choosing the same language rewrites
  // the file as exactly four bytes.
  storeId(bigEndian(1) + "junk");
  DPtr<LangInfo> languages = LangInfo::getInstance();
  int calls = 0;
  languages->addListener(new util::DCallBack(&countCall, &calls));

  languages->setCurrentLanguage(1);
  EXPECT_EQ(storedId(), bigEndian(1));
  std::filesystem::remove(m_archive.folder().path() / "langid");
  // With the stored language chosen again, nothing is written and no listener is called, even
  // after the file was removed.
  languages->setCurrentLanguage(1);
  EXPECT_FALSE(idFileExists());
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace tqm::gamelib
