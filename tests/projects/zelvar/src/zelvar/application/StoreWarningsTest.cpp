// The warnings about the saves in a running game: in the player's language, each store's damage
// told when that store is first read.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gamelib/LangInfo.h"
#include "platform/notices.h"
#include "projects/zelvar/src/zelvar/application/LoadedGame.h"
#include "support/FailingStorage.h"
#include "support/StringUnits.h"
#include "zelvar/application/AppSteps.h"
#include "zelvar/menus/StoreTexts.h"

#ifdef GAME_DATA
namespace app_test {
namespace {

// A store file whose one record is cut short: it opens empty, and its reader resets it.
const std::string kCutStore("\x00\x00\x00\x01\x00\x00", 6);

std::vector<std::u16string> boxTexts() {
  std::vector<std::u16string> texts;
  for (const platform::MessageBoxRecord& box : platform::messageBoxes()) texts.push_back(box.text);
  return texts;
}

// The keys of a table's records ("KEY=value"), in order.
std::vector<std::string> keysOf(const std::string& records) {
  std::vector<std::string> keys;
  for (size_t at = 0; at + 2 <= records.size();) {
    const size_t length =
        static_cast<uint8_t>(records[at]) << 8 | static_cast<uint8_t>(records[at + 1]);
    const std::string line = records.substr(at + 2, length);
    if (line.find('=') != std::string::npos) keys.push_back(line.substr(0, line.find('=')));
    at += 2 + length;
  }
  return keys;
}

class StoreWarningsTest : public LoadedGameTest {
 protected:
  void SetUp() override {
    LoadedGameTest::SetUp();
    platform::clearNotices();
  }
  static constexpr int32_t kLanguageItem = 2;
  // German, as chosen in an earlier run.
  void chooseGerman() { scope.folder.writeFile("langid", std::string("\x00\x00\x00\x01", 4)); }
};

// Damaged settings are told at the end of loading, damaged high scores when the table is first
// read; the second warning names only the second store.
TEST_F(StoreWarningsTest, EachDamagedStoreIsToldWhenFirstReadAndNamedOnlyThen) {
  scope.folder.writeFile("rms/CFG", kCutStore);
  scope.folder.writeFile("rms/hs", kCutStore);
  start();
  const std::u16string settings =
      u"The saved settings and unlocked levels were damaged and have been reset; the damaged file "
      u"is kept as \"rms/CFG.damaged\".";
  EXPECT_EQ(boxTexts(), std::vector<std::u16string>{settings});
  toMainMenu();
  choose(Game::s_mainMenu, zelvar::kCommandHighScores);
  ASSERT_EQ(Game::s_appState, zelvar::STATE_HIGH_SCORES);
  tick(2);
  const std::u16string highScores =
      u"The saved high scores were damaged and have been reset; the damaged file is kept as "
      u"\"rms/hs.damaged\".";
  EXPECT_EQ(boxTexts(), (std::vector<std::u16string>{settings, highScores}));
}

// A German game, with a file beside the program that a warning tells of.
struct GermanCase {
  const char* what;
  const char* file;
  std::string bytes;
  bool tableLacksTheWords;
  std::u16string told;
};

void PrintTo(const GermanCase& c, std::ostream* os) { *os << c.what; }

class GermanWarningsTest : public StoreWarningsTest,
                           public ::testing::WithParamInterface<GermanCase> {};

// The warnings and their title are the German table's, the names in them filled in; a key the
// table lacks falls back on the English words.
TEST_P(GermanWarningsTest, AreTheGermanTablesWords) {
  const GermanCase& test = GetParam();
  if (test.tableLacksTheWords)
    replaceTableLine("de",
                     "SAVE_RMS_FILE=Einstellungen und Bestenliste können nicht gespeichert werden: "
                     "\"rms\" neben dem Spiel ist eine Datei, kein Ordner. Das Spiel läuft "
                     "weiter, ohne sie zu speichern.",
                     "SAVE_GONE=");
  else
    copyArchive({});
  scope.folder.writeFile(test.file, test.bytes);
  chooseGerman();
  startCopied();
  ASSERT_EQ(platform::messageBoxes().size(), 1u);
  EXPECT_EQ(platform::messageBoxes()[0].text, test.told);
  EXPECT_EQ(platform::messageBoxes()[0].caption, u"Warnung");
  EXPECT_EQ(platform::messageBoxes()[0].type, MB_OK);
}

INSTANTIATE_TEST_SUITE_P(
    Warnings, GermanWarningsTest,
    ::testing::Values(
        GermanCase{"RmsAFile", "rms", "x", false,
                   u"Einstellungen und Bestenliste können nicht gespeichert werden: \"rms\" neben dem "
                   u"Spiel ist eine Datei, kein Ordner. Das Spiel läuft weiter, ohne sie zu "
                   u"speichern."},
        GermanCase{"DamagedSettings", "rms/CFG", kCutStore, false,
                   u"Die gespeicherten Daten der Einstellungen und freigeschalteten Level waren "
                   u"beschädigt und wurden zurückgesetzt; die beschädigte Datei wird als "
                   u"\"rms/CFG.damaged\" aufbewahrt."},
        GermanCase{"ATableWithoutTheWords", "rms", "x", true,
                   u"Settings and high scores cannot be saved: \"rms\" beside the game is a file, "
                   u"not a folder. The game goes on without saving them."}),
    [](const auto& info) { return std::string(info.param.what); });

// A store that cannot be read or made, in a game started afresh: `folder` stands where a store's
// file belongs, or, when null, the game's folder cannot be written and holds no store yet (its
// writes fail as without permission, which would not bind a test run by root).
struct UnreadableCase {
  const char* what;
  const char* folder;
  std::vector<std::u16string> told;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.what; }

class UnreadableStoreTest : public StoreWarningsTest,
                            public ::testing::WithParamInterface<UnreadableCase> {};

// No store that could not be read is told as damaged and reset, from the start to the high-score
// table; what cannot be saved is told as such when the start saves the settings.
TEST_P(UnreadableStoreTest, IsNeverToldDamagedOnlyUnsaved) {
  const UnreadableCase& test = GetParam();
  copyArchive({});
  std::optional<FailingStorage> unwritable;
  if (test.folder)
    std::filesystem::create_directories(scope.folder.path() / test.folder);
  else
    unwritable.emplace(1, EACCES, true);
  startCopied();
  toMainMenu();
  choose(Game::s_mainMenu, zelvar::kCommandHighScores);
  ASSERT_EQ(Game::s_appState, zelvar::STATE_HIGH_SCORES);
  tick(2);
  EXPECT_EQ(boxTexts(), test.told);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, UnreadableStoreTest,
    ::testing::Values(
        UnreadableCase{"AGameFolderThatCannotBeWritten", nullptr,
                       {u"Settings and high scores cannot be saved: the game's folder cannot be "
                        u"written, so the folder \"rms\" cannot be made in it. The game goes on "
                        u"without saving them."}},
        UnreadableCase{"AFolderForTheSettings", "rms/CFG",
                       {u"The settings and unlocked levels cannot be saved: the file \"rms/CFG\" "
                        u"beside the game cannot be read. The game goes on without saving them."}},
        UnreadableCase{"AFolderForTheKeys", "rms/keys_ZelvarOndel",
                       {u"The key assignments cannot be saved: the file "
                        u"\"rms/keys_ZelvarOndel\" beside the game cannot be read. The game "
                        u"goes on without saving them."}},
        UnreadableCase{"AFolderForTheHighScores", "rms/hs", {}}),
    [](const auto& info) { return std::string(info.param.what); });

// A warning whose words the new language's table lacks is in English, not in the language
// chosen before.
TEST_F(StoreWarningsTest, AfterALanguageChangeWordsTheNewTableLacksAreEnglish) {
  replaceTableLine("en",
                   "SAVE_RESET_KEPT=The saved %1 were damaged and have been reset; the damaged file "
                   "is kept as \"%2\".",
                   "SAVE_GONE=");
  scope.folder.writeFile("rms/hs", kCutStore);
  chooseGerman();
  startCopied();
  toMainMenu();
  Game::s_mainMenu->select(kLanguageItem);
  settle(Game::s_mainMenu, kLanguageItem);
  press(&ActionFlags::fire);
  ASSERT_TRUE(tqm::gamelib::LangInfo::getCurrentLanguage()->equals(u"en"));
  choose(Game::s_mainMenu, zelvar::kCommandHighScores);
  ASSERT_EQ(Game::s_appState, zelvar::STATE_HIGH_SCORES);
  tick(2);
  EXPECT_EQ(boxTexts(), std::vector<std::u16string>{
                            u"The saved high scores were damaged and have been reset; the damaged "
                            u"file is kept as \"rms/hs.damaged\"."});
}

// Until a table is read the English words stand, and they are the English table's.
TEST_F(StoreWarningsTest, TheEnglishWordsBeforeAnyTableAreTheEnglishTables) {
  copyArchive({});
  const std::vector<std::string> keys = keysOf(copiedEntry(u"dat/cfg_en.dat"));
  startCopied();
  zelvar::forgetStoreTexts();
  DPtr<tqm::gamelib::StringManager> english = tqm::gamelib::StringManager::createAndLoad(
      u"/dat/cfg_en.dat", tqm::gamelib::StringManager::kModeUtfRecords, false);
  int32_t words = 0;
  for (const std::string& key : keys) {
    if (!key.starts_with("SAVE_")) continue;
    SCOPED_TRACE(key);
    ++words;
    const std::u16string wide(key.begin(), key.end());
    EXPECT_EQ(zelvar::storeText(wide, u"%1", u"%2"), units(english->getString(wide.c_str())));
  }
  EXPECT_GT(words, 0);
}

}  // namespace
}  // namespace app_test
#endif  // GAME_DATA
