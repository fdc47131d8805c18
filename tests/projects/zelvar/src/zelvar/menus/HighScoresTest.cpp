// The high-score table over the record store "hs": defaults, insertion, the stored format and
// damaged records; name entry.
#include "zelvar/menus/HighScores.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/microedition/rms/DRecordStore.h"
#include "platform/notices.h"
#include "projects/zelvar/src/zelvar/menus/PageFixture.h"
#include "support/FailingStorage.h"
#include "zelvar/menus/StoreClose.h"

namespace zelvar::test {
namespace {

using tqm::rms::DRecordStore;
using Table = std::vector<std::pair<std::u16string, int32_t>>;

// Ten entries falling by 500 from 5000 to 500; the bottom score of 500 is the lowest one
// isHighScore accepts on a fresh or reset table.
const Table kDefaults = {{u"ZEUS", 5000},   {u"POSEIDON", 4500}, {u"HADES", 4000},
                         {u"ATHENA", 3500}, {u"APOLLO", 3000},   {u"ARES", 2500},
                         {u"HERMES", 2000}, {u"APHRODITE", 1500}, {u"DEMETRA", 1000},
                         {u"HERACLES", 500}};

class HighScoresTest : public PageFixture {
 protected:
  static Table table() {
    Table out;
    // The length comes from the loaded score array, not from kDefaults, so a stored table of three
    // entries gives three pairs.
    for (int32_t i = 0; i < Game::s_hsScores->length; ++i)
      out.emplace_back(units(Game::s_hsNames[i]), Game::s_hsScores[i]);
    return out;
  }

  // Record 1 of "hs" as the bytes it holds; empty when there is none.
  static std::string storedRecord() {
    // The second argument asks for the store to be created if it is missing, so reading before
    // anything is saved gives an empty string rather than an error.
    DPtr<DRecordStore> store = DRecordStore::openRecordStore(u"hs", true);
    std::string bytes;
    // Record ids start at 1; a store with no records gives the empty string.
    if (store->getNumRecords() >= 1) {
      DPtr<tqm::lang::DbyteArray> record = store->getRecord(1);
      bytes.assign(reinterpret_cast<const char*>(record->data), record->length);
    }
    store->closeRecordStore();
    return bytes;
  }

  static void storeRecord(const std::string& bytes) {
    DPtr<DRecordStore> store = DRecordStore::openRecordStore(u"hs", true);
    DPtr<tqm::lang::DbyteArray> record = new tqm::lang::DbyteArray(static_cast<int32_t>(bytes.size()));
    // Each char is copied bit for bit, so bytes above 0x7F such as 0xC3 keep their value as
    // negative int8_t.
    for (size_t i = 0; i < bytes.size(); ++i) record->data[i] = static_cast<int8_t>(bytes[i]);
    // On a freshly removed store the added record becomes record 1, which is the one storedRecord
    // and the game read.
    store->addRecord(record, 0, record->length);
    store->closeRecordStore();
  }

  // ZEUS 5000, AB 4000 and "Ä" 1.
  static std::string threeEntries() {
    // A count byte of 3, then for each entry a two-byte big-endian name length, the name's bytes
    // and a four-byte big-endian score: 0x1388 is 5000, 0x0FA0 is 4000, and C3 84 is the UTF-8
    // form of Ä. 1 + 10 + 8 + 8 gives 27, and the length must be explicit because of the embedded
    // zero bytes.
    return std::string("\x03\x00\x04ZEUS\x00\x00\x13\x88\x00\x02"
                       "AB\x00\x00\x0F\xA0\x00\x02\xC3\x84\x00\x00\x00\x01",
                       27);
  }
};

TEST_F(HighScoresTest, WithoutAStoreTheDefaultsAreUsedAndNothingIsWritten) {
  platform::clearNotices();
  loadHighScores();
  EXPECT_TRUE(platform::messageBoxes().empty()) << "a first run is no damage";
  EXPECT_EQ(table(), kDefaults);
  EXPECT_EQ(storedRecord(), "");
  // A score equal to the lowest entry still counts, so 500 qualifies and 499 does not.
  EXPECT_TRUE(isHighScore(500));
  EXPECT_FALSE(isHighScore(499));
}

TEST_F(HighScoresTest, InsertionIntoTheDefaultTable) {
  struct Case {
    int32_t score;
    int32_t expectedIndex;
  };
  // 9999 goes to the top; 5000 ties ZEUS and goes below it; 501 and 500 both take the last place,
  // so the old 500 drops out.
  for (const Case& c : {Case{9999, 0}, Case{5000, 1}, Case{501, 9}, Case{500, 9}}) {
    // Each case starts from no store, and so from the default table.
    std::filesystem::remove_all(folder.path() / "rms");
    addHighScore(u"NEW", c.score);
    Table expected = kDefaults;
    expected.pop_back();
    expected.insert(expected.begin() + c.expectedIndex, {u"NEW", c.score});
    // Reloading shows the new entry was written to the store, not only kept in memory.
    loadHighScores();
    EXPECT_EQ(table(), expected) << c.score;
  }
}

TEST_F(HighScoresTest, AStoredShortTableKeepsItsLengthAndNonAsciiNames) {
  storeRecord(threeEntries());
  loadHighScores();
  EXPECT_EQ(table(), (Table{{u"ZEUS", 5000}, {u"AB", 4000}, {u"\u00C4", 1}}));
  EXPECT_TRUE(isHighScore(1));
  // A tie with AB goes below it, so the lowest entry, Ä 1, drops out while the count stays 3.
  addHighScore(u"\u00D6L", 4000);
  EXPECT_EQ(storedRecord()[0], '\x03');
  loadHighScores();
  EXPECT_EQ(table(), (Table{{u"ZEUS", 5000}, {u"AB", 4000}, {u"\u00D6L", 4000}}));
}

TEST_F(HighScoresTest, ASavedTableReadsBackByteForByte) {
  storeRecord(threeEntries());
  loadHighScores();
  saveHighScores();
  EXPECT_EQ(storedRecord(), threeEntries());
}

TEST_F(HighScoresTest, DamagedRecordsGiveTheDefaultTable) {
  const std::string full = threeEntries();
  const std::string cases[] = {
      full.substr(0, 9),    // cut inside the first score
      full.substr(0, 20),   // cut inside the third name
      std::string(),        // no bytes at all
      std::string("\x00", 1),  // a count of 0: there would be no lowest score
  };
  for (const std::string& record : cases) {
    SCOPED_TRACE(record.size());
    std::filesystem::remove_all(folder.path() / "rms");
    StoreNotices::clear();
    platform::clearNotices();
    storeRecord(record);
    // The file is read before the damage is detected so that the kept copy can be compared with it
    // byte for byte.
    const std::string file = folder.readFile("rms/hs");
    EXPECT_FALSE(readHighScoreStore());
    ASSERT_EQ(platform::messageBoxes().size(), 1u);
    EXPECT_EQ(platform::messageBoxes()[0].text,
              u"The saved high scores were damaged and have been reset; the damaged file is kept "
              u"as \"rms/hs.damaged\".");
    EXPECT_EQ(folder.readFile("rms/hs.damaged"), file);
    loadHighScores();
    EXPECT_EQ(table(), kDefaults);
    EXPECT_FALSE(isHighScore(499));
    // Loading again finds no damaged record and adds no second message.
    EXPECT_EQ(platform::messageBoxes().size(), 1u) << "told once: the store is empty now";
  }
}

// Storage that cannot be written: the user is told once that nothing is saved, play goes on with
// the table in memory, and the stored file stays as it was.
TEST_F(HighScoresTest, AStoreThatCannotBeWrittenIsToldOnceAndLeftAsItWas) {
  storeRecord(threeEntries());
  const std::string before = folder.readFile("rms/hs");
  platform::clearNotices();
  // Each errno is tried in turn, so two failed saves must still give only one message.
  for (int error : {ENOSPC, EROFS}) {
    FailingStorage failing(1, error, true);
    addHighScore(u"NEW", 4500);
    EXPECT_EQ(table(), (Table{{u"ZEUS", 5000}, {u"NEW", 4500}, {u"AB", 4000}}));
    saveHighScores();
  }
  EXPECT_EQ(folder.readFile("rms/hs"), before);
  ASSERT_EQ(platform::messageBoxes().size(), 1u);
  EXPECT_NE(platform::messageBoxes()[0].text.find(u"cannot be saved"), std::u16string::npos);
}

TEST_F(HighScoresTest, ThePageListsRankPointNameWithTheScoresAsSecondColumn) {
  storeRecord(threeEntries());
  Game::s_strScore = u"HIGH SCORES";
  EXPECT_FALSE(showHighScoresPage());
  // The rank, a point and the name are joined with no space, while the scores go into a separate
  // list.
  EXPECT_EQ(unitsOf(PageStatics::s_pageLines),
            (std::vector<std::u16string>{u"1.ZEUS", u"2.AB", u"3.\u00C4"}));
  EXPECT_EQ(unitsOf(PageStatics::s_pageValues),
            (std::vector<std::u16string>{u"5000", u"4000", u"1"}));
  EXPECT_TRUE(PageStatics::s_pageTwoColumns);
  EXPECT_EQ(units(Game::s_pageTitle), u"HIGH SCORES");
}

TEST_F(HighScoresTest, NameEntryFinishesOnlyWithANonEmptyName) {
  Game::s_virtualKeyboard = new VirtualKeyboard();
  Game::s_virtualKeyboard->init();
  Game::s_virtualKeyboard->name = u"";
  Game::s_playerName = u"NEMO";
  ScreenCanvas::s_actionFlags.leftSoft = true;
  ScreenCanvas::s_actionFlags.anyKey = true;
  // With an empty name the left soft key does not finish, and the previous player name stays.
  EXPECT_FALSE(updateNameEntry());
  EXPECT_EQ(units(Game::s_playerName), u"NEMO");

  Game::s_virtualKeyboard->name = u"ZOE";
  ScreenCanvas::s_actionFlags.leftSoft = true;
  ScreenCanvas::s_actionFlags.anyKey = true;
  EXPECT_TRUE(updateNameEntry());
  EXPECT_EQ(units(Game::s_playerName), u"ZOE");
  EXPECT_FALSE(Game::s_virtualKeyboard->done);
  // A second update with no new key flags does not finish again.
  EXPECT_FALSE(updateNameEntry());
}

}  // namespace
}  // namespace zelvar::test
