#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/microedition/rms/DRecordStore.h"
#include "gamelib/VirtualKeyboard.h"
#include "platform/notices.h"
#include "projects/gamelib/gamelib/GameCanvasScope.h"
#include "projects/zelvar/src/soundmanager/gamelib/RecordingMedia.h"
#include "support/DeviceScope.h"
#include "support/FailingStorage.h"
#include "win/lang/DSystem.h"
#include "zelvar/application/Game.h"
#include "zelvar/application/Settings.h"
#include "zelvar/menus/CustomControls.h"
#include "zelvar/menus/GameMenu.h"
#include "zelvar/menus/HighScores.h"
#include "zelvar/menus/MenuStatics.h"
#include "zelvar/menus/PageStatics.h"
#include "zelvar/menus/StoreClose.h"

namespace zelvar {
namespace {

using tqm::lang::DbyteArray;
using tqm::rms::DRecordStore;

constexpr int32_t kLevels = 4;
constexpr int32_t kPacks = 1;
// 8 options (no touch screen), lists A, B and one pack, level set, pack index, name "ANNA".
constexpr int32_t kRecordLength = 5 + 3 * kLevels + 6 + 4;

DPtr<GameMenu> pageOf(int32_t items) {
  DPtr<GameMenu> menu = new GameMenu();
  menu->items = new DObjectArrayOf<DObjectArrayOf<DString>>(items);
  menu->itemOn = new DboolArray(items);
  return menu;
}

DPtr<DbyteArray> recordOf(const std::string& bytes) {
  DPtr<DbyteArray> record = new DbyteArray(static_cast<int32_t>(bytes.size()));
  for (size_t i = 0; i < bytes.size(); ++i) record->data[i] = static_cast<int8_t>(bytes[i]);
  return record;
}

std::string bytesOf(const DPtr<DbyteArray>& record) {
  return std::string(reinterpret_cast<const char*>(record->data), static_cast<size_t>(record->length));
}

// The settings' owners as the loading sequence leaves them: the options page, the level lists
// of the built-in sets and of one pack, the sound manager and the key table, in a fresh folder.
class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() {
    initGameStatics();
    Game::s_soundManager = new SoundManager(media);
    Game::s_optionsMenu = pageOf(8);
    Game::s_levelMenuA = pageOf(kLevels);
    Game::s_levelMenuB = pageOf(kLevels);
    Game::s_packLevelMenus = new DObjectArrayOf<GameMenu>(kPacks);
    Game::s_packLevelMenus[0] = pageOf(kLevels);
    Game::s_worldCount = kPacks;
    // The key table without its screen's layout, which needs the font.
    DPtr<CustomControls> controls = new CustomControls(31);
    controls->storeName = u"keys_Test";
    controls->keys = new DintArray2d(CustomControls::kActions);
    for (int32_t row = 0; row < 5; ++row) controls->keys[row] = new DintArray(2);
    controls->rowCount = 5;
    Game::s_customControls = controls;
  }
  ~SettingsTest() override {
    releaseMenuScreenStatics();
    releasePageStatics();
    Game::s_soundManager = nullptr;
    Game::s_worldCount = 0;
    releaseGameStatics();
  }

  void storeRecord(const std::string& bytes) {
    DPtr<DRecordStore> store = DRecordStore::openRecordStore(kSettingsStore, true);
    DPtr<DbyteArray> record = recordOf(bytes);
    store->addRecord(record, 0, record->length);
    store->closeRecordStore();
  }
  std::string storedRecord() {
    DPtr<DRecordStore> store = DRecordStore::openRecordStore(kSettingsStore, false);
    std::string bytes = bytesOf(store->getRecord(1));
    store->closeRecordStore();
    return bytes;
  }
  // Neither stores nor notices of an earlier case.
  void startAfresh() {
    std::filesystem::remove_all(scope.folder.path() / "rms");
    StoreNotices::clear();
    platform::clearNotices();
  }
  std::string unlocks(const DPtr<GameMenu>& list) {
    std::string text;
    for (int32_t i = 0; i < list->itemCount(); ++i) text += list->itemOn[i] ? '1' : '0';
    return text;
  }

  GameCanvasScope scope;
  RecordingMedia media;
};

// Volumes 40 and 21; control off, particles off, background objects on; A, B, the pack; set B;
// pack 0; "ANNA".
const std::string kRecord = std::string("\x28\x15\x00\x00\x01", 5) + std::string("\x01\x01\x00\x00", 4) +
                            std::string("\x01\x00\x00\x00", 4) + std::string("\x01\x01\x01\x00", 4) +
                            std::string("\x00\x00\x00\x00\x00\x04", 6) + "ANNA";

TEST_F(SettingsTest, ARecordReadsBackAndIsWrittenAgainByteForByte) {
  ASSERT_EQ(static_cast<int32_t>(kRecord.size()), kRecordLength);
  storeRecord(kRecord);
  Game::loadSettings();
  EXPECT_EQ(Game::s_soundManager->savedSoundVolume, 40);
  EXPECT_EQ(Game::s_soundManager->savedMusicVolume, 21);
  EXPECT_TRUE(Game::s_particlesOff);
  EXPECT_FALSE(Game::s_bgObjectsOff);
  EXPECT_EQ(unlocks(Game::s_levelMenuA), "1100");
  EXPECT_EQ(unlocks(Game::s_packLevelMenus[0]), "1110");
  EXPECT_FALSE(Game::s_firstLevelSet);
  EXPECT_EQ(Game::s_worldIndex, 0);
  EXPECT_TRUE(Game::s_playerName->equals(u"ANNA"));
  Game::s_soundManager->disableSound();
  Game::saveSettings();
  EXPECT_EQ(storedRecord(), kRecord);
}

TEST_F(SettingsTest, WithoutARecordTheDefaultsKeepParticlesAndObjectsOnAndCreateTheRecord) {
  Game::loadSettings();
  EXPECT_EQ(unlocks(Game::s_levelMenuA), "1000");
  EXPECT_EQ(unlocks(Game::s_levelMenuB), "1000");
  EXPECT_EQ(unlocks(Game::s_packLevelMenus[0]), "1000");
  EXPECT_TRUE(Game::s_firstLevelSet);
  EXPECT_EQ(Game::s_worldIndex, -1);
  EXPECT_FALSE(Game::s_particlesOff || Game::s_bgObjectsOff);
  Game::saveSettings();
  const std::string record = storedRecord();
  ASSERT_EQ(record.size(), static_cast<size_t>(5 + 3 * kLevels + 6 + 4));
  EXPECT_EQ(record[3], 1) << "particles stay on in the next run";
  EXPECT_EQ(record[4], 1) << "background objects stay on in the next run";
}

// The record's tail: level set B, the chosen pack, the name.
std::string tailOf(int32_t world, const std::string& name) {
  std::string bytes(1, '\x00');
  for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(world >> shift & 0xFF);
  return bytes + static_cast<char>(name.size()) + name;
}

// Packs are numbered from 0 without gaps: a record written while the data had more or fewer of
// them keeps the built-in sets, the packs both runs have, the level set and the name, and is no
// damage. A record that fits no layout is damaged: it is kept aside, the player told, and its
// progress reset, while the option bytes read before the damage stay. The next save writes the
// layout of the packs found now.
TEST_F(SettingsTest, RecordsThatDoNotFitKeepWhatTheyCanAndNeverLockTheFirstLevel) {
  struct Case {
    const char* what;
    std::string record;
    const char* unlocksA;
    const char* unlocksPack;
    int32_t worldIndex;
    bool firstSet;
    const char16_t* name;
    bool damaged;
  };
  const std::string head = kRecord.substr(0, 5 + 2 * kLevels);
  const std::string pack0 = std::string("\x01\x01\x01\x00", 4);
  const std::string pack1 = std::string("\x01\x01\x00\x01", 4);
  std::string firstLocked = kRecord;
  firstLocked[5] = 0;
  const Case cases[] = {
      {"as many packs", head + pack0 + tailOf(0, "ANNA"), "1100", "1110", 0, false, u"ANNA", false},
      {"first level locked", firstLocked, "1100", "1110", 0, false, u"ANNA", false},
      {"a pack more, the chosen one kept", head + pack0 + pack1 + tailOf(0, "ANNA"), "1100", "1110",
       0, false, u"ANNA", false},
      {"a pack more, the chosen one gone", head + pack0 + pack1 + tailOf(1, "ANNA"), "1100", "1110",
       -1, true, u"ANNA", false},
      {"no pack", head + tailOf(-1, "BO"), "1100", "1000", -1, false, u"BO", false},
      {"no pack and no name", head + tailOf(-1, ""), "1100", "1000", -1, false, u"", false},
      {"two packs more, a long name", head + pack0 + pack1 + pack1 + tailOf(-1, std::string(40, 'X')),
       "1100", "1110", -1, false, u"XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", false},
      {"cut in the unlock bytes", kRecord.substr(0, 8), "1000", "1000", -1, true, u"NEMO", true},
      {"written for one level less", kRecord.substr(0, 5) + std::string("\x01\x01\x00", 3) +
           std::string("\x01\x00\x00", 3) + std::string("\x01\x01\x01", 3) + tailOf(0, "ANNA"),
       "1000", "1000", -1, true, u"NEMO", true},
      {"a name longer than the record", kRecord.substr(0, kRecordLength - 1), "1000", "1000", -1,
       true, u"NEMO", true},
      {"a chosen pack the record does not hold", head + pack0 + tailOf(7, "ANNA"), "1000", "1000",
       -1, true, u"NEMO", true},
      {"a chosen pack below the built-in levels", head + pack0 + tailOf(-2, "ANNA"), "1000", "1000",
       -1, true, u"NEMO", true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    startAfresh();
    Game::s_playerName = u"NEMO";
    storeRecord(test.record);
    const std::string file = scope.folder.readFile("rms/CFG");
    Game::loadSettings();
    EXPECT_EQ(unlocks(Game::s_levelMenuA), test.unlocksA);
    EXPECT_EQ(unlocks(Game::s_packLevelMenus[0]), test.unlocksPack);
    EXPECT_TRUE(Game::s_particlesOff) << "the option bytes stay as read";
    EXPECT_EQ(Game::s_soundManager->savedSoundVolume, 40);
    EXPECT_EQ(Game::s_worldIndex, test.worldIndex);
    EXPECT_EQ(Game::s_firstLevelSet, test.firstSet);
    EXPECT_TRUE(Game::s_playerName->equals(test.name));
    EXPECT_EQ(scope.folder.readFile("rms/CFG.damaged"), test.damaged ? file : "");
    EXPECT_EQ(platform::messageBoxes().size(), test.damaged ? 1u : 0u);
    Game::saveSettings();
    EXPECT_EQ(static_cast<int32_t>(storedRecord().size()),
              settingsRecordLength(Game::s_playerName->length()));
  }
}

// A record holds only what the game writes. One byte changed to a value the game cannot hold
// (a flag not 0 or 1, a volume beyond the mixer's 0 to 64, a pack that is not there, a name
// character the name keyboard lacks) is damage: kept aside, told once, and the record's
// progress reset like a record cut short.
TEST_F(SettingsTest, AByteTheGameCannotHoldIsDamageKeptAsideAndToldOnce) {
  struct Case {
    const char* what;
    size_t at;
    char byte;
  };
  const Case cases[] = {
      {"effects volume above the range", 0, '\x41'},
      {"effects volume below it", 0, '\xff'},
      {"music volume above the range", 1, '\x80'},
      {"control flag", 2, '\xff'},
      {"particles flag", 3, '\x02'},
      {"background-objects flag", 4, '\x80'},
      {"an unlock byte of list A", 6, '\xff'},
      {"an unlock byte of list B", 10, '\x02'},
      {"an unlock byte of the pack", 16, '\x10'},
      {"level set flag", 17, '\xff'},
      {"chosen pack", 20, '\x01'},
      {"a name character in lower case", 23, 'a'},
      {"a name character above ASCII", 25, '\xc1'},
      {"a digit in the name", 26, '7'},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    startAfresh();
    Game::s_playerName = u"NEMO";
    std::string record = kRecord;
    record[test.at] = test.byte;
    storeRecord(record);
    const std::string file = scope.folder.readFile("rms/CFG");
    Game::loadSettings();
    EXPECT_EQ(unlocks(Game::s_levelMenuA), "1000");
    EXPECT_EQ(unlocks(Game::s_packLevelMenus[0]), "1000");
    EXPECT_EQ(Game::s_worldIndex, -1);
    EXPECT_TRUE(Game::s_playerName->equals(u"NEMO"));
    ASSERT_EQ(platform::messageBoxes().size(), 1u);
    EXPECT_EQ(platform::messageBoxes()[0].text,
              u"The saved settings and unlocked levels were damaged and have been reset; the "
              u"damaged file is kept as \"rms/CFG.damaged\".");
    EXPECT_EQ(scope.folder.readFile("rms/CFG.damaged"), file);
    Game::saveSettings();
    Game::loadSettings();
    EXPECT_EQ(platform::messageBoxes().size(), 1u) << "the save wrote a whole record";
  }
}

// Whatever the game holds, the record it writes reads back whole and is written again the same.
TEST_F(SettingsTest, EveryRecordTheGameWritesReadsBackWhole) {
  struct Case {
    const char* what;
    int32_t volume;
    bool flags;  // options, unlocks and the level set
    int32_t pack;
    const char16_t* name;
  };
  const Case cases[] = {
      {"silent, all off", 0, false, -1, u""},
      {"loudest, all on", SoundManager::kMaxVolume, true, 0, u"ZOE-ANN Q"},
      {"between", 33, true, -1, u"NEMO"},
      {"every letter the keyboard types", 1, false, 0,
       tqm::gamelib::VirtualKeyboard::kNameCharacters},
  };
  for (const char* device : {"smartphone", "pocketpc"}) {
    DeviceScope scoped(*devicePreset(device));
    tqm::lang::DSystem::resetTouchScreenAnswer();
    for (const Case& test : cases) {
      SCOPED_TRACE(std::string(device) + ", " + test.what);
      Game::s_soundManager->disableSound();
      Game::s_soundManager->savedSoundVolume = test.volume;
      Game::s_soundManager->savedMusicVolume = SoundManager::kMaxVolume - test.volume;
      for (int32_t i = 0; i < Game::s_optionsMenu->itemCount(); ++i)
        Game::s_optionsMenu->itemOn[i] = test.flags;
      for (const DPtr<GameMenu>& list :
           {Game::s_levelMenuA, Game::s_levelMenuB, DPtr<GameMenu>(Game::s_packLevelMenus[0])})
        for (int32_t i = 0; i < list->itemCount(); ++i) list->itemOn[i] = test.flags || i == 0;
      Game::s_firstLevelSet = test.flags;
      Game::s_worldIndex = test.pack;
      Game::s_playerName = test.name;
      const std::string written = bytesOf(settingsRecord());
      EXPECT_TRUE(readSettingsRecord(recordOf(written)));
      EXPECT_EQ(bytesOf(settingsRecord()), written);
    }
  }
  tqm::lang::DSystem::resetTouchScreenAnswer();
  Game::s_pointerFollow = false;
}

// Where the options list the control item (no touch screen) it comes back as saved; on a touch
// screen, whose list has no such item, the byte is passed over and the page keeps its value.
TEST_F(SettingsTest, TheControlOptionComesBackAsSavedWhereItIsListed) {
  struct Case {
    const char* device;
    bool pageValue;
    char stored;
    bool loaded;
  };
  const Case cases[] = {
      {"smartphone", true, 0, false}, {"smartphone", false, 1, true},
      {"pocketpc", true, 0, true},    {"pocketpc", false, 1, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.device) + " storing " + std::to_string(test.stored));
    DeviceScope device(*devicePreset(test.device));
    tqm::lang::DSystem::resetTouchScreenAnswer();
    std::filesystem::remove(scope.folder.path() / "rms" / "CFG");
    std::string record = kRecord;
    record[2] = test.stored;
    storeRecord(record);
    Game::s_optionsMenu->itemOn[4] = test.pageValue;
    Game::loadSettings();
    EXPECT_EQ(Game::s_optionsMenu->itemOn[4], test.loaded);
    if (std::string(test.device) == "smartphone") {
      EXPECT_EQ(Game::s_pointerFollow, test.loaded);
    }
    Game::saveSettings();
    EXPECT_EQ(storedRecord()[2], test.loaded ? 1 : 0) << "the record keeps its layout";
  }
  tqm::lang::DSystem::resetTouchScreenAnswer();
  Game::s_pointerFollow = false;
}

// A record-store file of `records`.
std::string storeFileOf(const std::vector<std::string>& records) {
  auto be32 = [](size_t value) {
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift & 0xFF);
    return bytes;
  };
  std::string file = be32(records.size());
  for (const std::string& record : records) file += be32(record.size()) + record;
  return file;
}

// Stores damaged between runs are kept aside, and the player is told what was reset, in one
// warning at the end of the settings' load; a first run and the stores as the game writes them
// are not told of. The load's save then writes whole stores again.
TEST_F(SettingsTest, DamagedStoresAreKeptAsideAndToldInOneWarningNamingWhatWasReset) {
  const std::string keys = storeFileOf(std::vector<std::string>(5, std::string(8, '\x00')));
  const std::string settings = storeFileOf({kRecord});
  const std::u16string settingsReset =
      u"The saved settings and unlocked levels were damaged and have been reset; the damaged "
      u"file is kept as \"rms/CFG.damaged\".";
  const std::u16string keysReset =
      u"The saved key assignments were damaged and have been reset; the damaged file is kept "
      u"as \"rms/keys_Test.damaged\".";
  struct Case {
    const char* what;
    std::string settingsFile;  // "-": none
    std::string keysFile;
    std::u16string told;
  };
  const Case cases[] = {
      {"first run", "-", "-", u""},
      {"whole stores", settings, keys, u""},
      {"a settings store without a record", storeFileOf({}), keys, u""},
      {"a settings file cut short", settings.substr(0, 12), keys, settingsReset},
      {"a settings record cut short", storeFileOf({kRecord.substr(0, 12)}), keys, settingsReset},
      {"a key record cut short", settings, storeFileOf({keys.substr(0, 12)}), keysReset},
      {"a key record missing", settings, storeFileOf(std::vector<std::string>(4, std::string(8, 'k'))),
       keysReset},
      {"both", settings.substr(0, 12), keys.substr(0, 40), keysReset + u" " + settingsReset},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    startAfresh();
    if (test.settingsFile != "-") scope.folder.writeFile("rms/CFG", test.settingsFile);
    if (test.keysFile != "-") scope.folder.writeFile("rms/keys_Test", test.keysFile);
    Game::loadSettings();
    if (test.told.empty()) {
      EXPECT_TRUE(platform::messageBoxes().empty());
    } else {
      ASSERT_EQ(platform::messageBoxes().size(), 1u);
      EXPECT_EQ(platform::messageBoxes()[0].text, test.told);
      EXPECT_EQ(platform::messageBoxes()[0].caption, u"Warning");
      EXPECT_EQ(platform::messageBoxes()[0].type, MB_OK);
    }
    const bool settingsKept = test.told.find(u"CFG") != std::u16string::npos;
    const bool keysKept = test.told.find(u"keys_") != std::u16string::npos;
    EXPECT_EQ(scope.folder.readFile("rms/CFG.damaged"), settingsKept ? test.settingsFile : "");
    EXPECT_EQ(scope.folder.readFile("rms/keys_Test.damaged"), keysKept ? test.keysFile : "");
    Game::saveSettings();
    platform::clearNotices();
    Game::loadSettings();
    EXPECT_TRUE(platform::messageBoxes().empty()) << "the save wrote whole stores";
  }
}

// The game never writes an empty store file (a store without records holds its count of none)
// nor bytes after the last record: either is damage, kept aside and told once, whether the
// record is lost with it or could still be read.
TEST_F(SettingsTest, AnEmptyFileAndBytesAfterTheRecordAreDamageToldOnce) {
  struct Case {
    const char* what;
    std::string file;
    const char16_t* name;  // the player name loaded
    std::u16string told;
  };
  const Case cases[] = {
      {"an empty file", "", u"NEMO",
       u"The saved settings and unlocked levels were damaged and have been reset; the damaged "
       u"file is kept as \"rms/CFG.damaged\"."},
      {"bytes after the record", storeFileOf({kRecord}) + "junk", u"ANNA",
       u"The saved settings and unlocked levels were damaged but could still be read; the "
       u"damaged file is kept as \"rms/CFG.damaged\"."},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    startAfresh();
    Game::s_playerName = u"NEMO";
    scope.folder.writeFile("rms/CFG", test.file);
    Game::loadSettings();
    EXPECT_TRUE(Game::s_playerName->equals(test.name));
    ASSERT_EQ(platform::messageBoxes().size(), 1u);
    EXPECT_EQ(platform::messageBoxes()[0].text, test.told);
    ASSERT_TRUE(std::filesystem::exists(scope.folder.path() / "rms" / "CFG.damaged"));
    EXPECT_EQ(scope.folder.readFile("rms/CFG.damaged"), test.file);
    Game::saveSettings();
    Game::loadSettings();
    EXPECT_EQ(platform::messageBoxes().size(), 1u) << "the save wrote a whole store";
  }
}

// The warning names what stands in the way of a save: the game's folder when "rms" cannot be
// made in it, the folder "rms", or the one store file that cannot be read while the folder can
// be written.
TEST_F(SettingsTest, ASaveThatFailsNamesWhatStandsInTheWay) {
  struct Case {
    const char* what;
    std::function<void()> damage;
    std::u16string told;
  };
  const std::filesystem::path rms = scope.folder.path() / "rms";
  const Case cases[] = {
      {"a game's folder that cannot be written, without \"rms\"", [] {},
       u"Settings and high scores cannot be saved: the game's folder cannot be written, so the "
       u"folder \"rms\" cannot be made in it. The game goes on without saving them."},
      {"a folder \"rms\" that cannot be written", [&] { std::filesystem::create_directory(rms); },
       u"Settings and high scores cannot be saved: the folder \"rms\" beside the game cannot be "
       u"written. The game goes on without saving them."},
      {"\"rms\" a file", [&] { scope.folder.writeFile("rms", "x"); },
       u"Settings and high scores cannot be saved: \"rms\" beside the game is a file, not a "
       u"folder. The game goes on without saving them."},
      {"a store file that cannot be read", [&] { std::filesystem::create_directories(rms / "CFG"); },
       u"The settings and unlocked levels cannot be saved: the file \"rms/CFG\" beside the game "
       u"cannot be read. The game goes on without saving them."},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    startAfresh();
    test.damage();
    {
      // Every store write fails in the first two cases; the others fail before writing.
      FailingStorage failing(test.told.find(u"written") != std::u16string::npos ? 1 : 0, EROFS, true);
      Game::saveSettings();
      Game::saveSettings();
    }
    ASSERT_EQ(platform::messageBoxes().size(), 1u) << "each cause is told once";
    EXPECT_EQ(platform::messageBoxes()[0].text, test.told);
  }
}

// In a folder where nothing can be written no copy of a damaged store can be kept: whether the
// open refuses the file or the reader its record, the reader goes on with its defaults, the file
// stays as it was, and the reset is told once, without a copy to name.
TEST_F(SettingsTest, ADamagedStoreWhereNoCopyCanBeKeptIsToldResetWithoutACopy) {
  const std::string keys = storeFileOf(std::vector<std::string>(5, std::string(8, '\x00')));
  const std::string settings = storeFileOf({kRecord});
  const std::string scores = storeFileOf({std::string("\x01\x00\x02" "AB\x00\x00\x0f\xa0", 9)});
  const std::u16string settingsReset =
      u"The saved settings and unlocked levels were damaged and have been reset.";
  const std::u16string keysReset = u"The saved key assignments were damaged and have been reset.";
  const std::u16string scoresReset = u"The saved high scores were damaged and have been reset.";
  struct Case {
    const char* what;
    const char* file;
    std::string bytes;
    std::function<void()> read;
    std::u16string told;
  };
  const auto readSettings = [] { Game::loadSettings(); };
  const auto readScores = [] { EXPECT_FALSE(readHighScoreStore()); };
  const Case cases[] = {
      {"a settings file cut short", "rms/CFG", settings.substr(0, 12), readSettings, settingsReset},
      {"a settings record cut short", "rms/CFG", storeFileOf({kRecord.substr(0, 12)}), readSettings,
       settingsReset},
      {"a key file cut short", "rms/keys_Test", keys.substr(0, 40), readSettings, keysReset},
      {"a key record missing", "rms/keys_Test",
       storeFileOf(std::vector<std::string>(4, std::string(8, '\x00'))), readSettings, keysReset},
      {"a high-score file cut short", "rms/hs", scores.substr(0, 10), readScores, scoresReset},
      {"a high-score record cut short", "rms/hs", storeFileOf({std::string("\x01\x00\x09" "AB", 5)}),
       readScores, scoresReset},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    startAfresh();
    scope.folder.writeFile(test.file, test.bytes);
    {
      FailingStorage failing(1, EROFS, true);
      for (int read = 0; read < 2; ++read) EXPECT_NO_THROW(test.read());
    }
    std::vector<std::u16string> told;
    for (const platform::MessageBoxRecord& box : platform::messageBoxes())
      if (box.text.find(u"damaged") != std::u16string::npos) told.push_back(box.text);
    EXPECT_EQ(told, std::vector<std::u16string>{test.told}) << "told once, without a copy";
    EXPECT_EQ(scope.folder.readFile(test.file), test.bytes);
    EXPECT_FALSE(std::filesystem::exists(scope.folder.path() / (std::string(test.file) + ".damaged")));
  }
}

}  // namespace
}  // namespace zelvar
