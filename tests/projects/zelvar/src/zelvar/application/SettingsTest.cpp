#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/microedition/rms/DRecordStore.h"
#include "projects/gamelib/gamelib/GameCanvasScope.h"
#include "projects/zelvar/src/soundmanager/gamelib/RecordingMedia.h"
#include "support/DeviceScope.h"
#include "win/lang/DSystem.h"
#include "zelvar/application/Game.h"
#include "zelvar/application/Settings.h"
#include "zelvar/menus/CustomControls.h"
#include "zelvar/menus/GameMenu.h"
#include "zelvar/menus/MenuStatics.h"
#include "zelvar/menus/PageStatics.h"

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

TEST_F(SettingsTest, RecordsThatDoNotFitKeepWhatTheyCanAndNeverLockTheFirstLevel) {
  struct Case {
    const char* what;
    std::string record;
    const char* unlocksA;
    bool particlesOff;
    int32_t worldIndex;
    bool firstSet;
    const char16_t* name;
  };
  std::string outOfRange = kRecord;
  outOfRange[5 + 3 * kLevels + 4] = 7;  // pack 7 of 1
  std::string firstLocked = kRecord;
  firstLocked[5] = 0;
  const Case cases[] = {
      {"cut in the unlock bytes", kRecord.substr(0, 8), "1000", true, -1, true, u"NEMO"},
      {"written for one level less", kRecord.substr(0, 5) + std::string("\x01\x01\x00", 3) +
           std::string("\x01\x00\x00", 3) + std::string("\x01\x01\x01", 3) +
           std::string("\x00\x00\x00\x00\x00\x04", 6) + "ANNA",
       "1000", true, -1, true, u"NEMO"},
      {"a pack that is gone", outOfRange, "1100", true, -1, true, u"ANNA"},
      {"first level locked", firstLocked, "1100", true, 0, false, u"ANNA"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    std::filesystem::remove(scope.folder.path() / "rms" / "CFG");
    Game::s_playerName = u"NEMO";
    storeRecord(test.record);
    Game::loadSettings();
    EXPECT_EQ(unlocks(Game::s_levelMenuA), test.unlocksA);
    EXPECT_EQ(Game::s_particlesOff, test.particlesOff) << "the option bytes stay as read";
    EXPECT_EQ(Game::s_soundManager->savedSoundVolume, 40);
    EXPECT_EQ(Game::s_worldIndex, test.worldIndex);
    EXPECT_EQ(Game::s_firstLevelSet, test.firstSet);
    EXPECT_TRUE(Game::s_playerName->equals(test.name));
  }
}

// Only a damaged record holds a volume outside the mixer's 0 to 64; a negative one would play at
// full volume. It is taken as the nearest volume in range, and saved so.
TEST_F(SettingsTest, AVolumeOutsideTheMixersRangeIsTakenAsTheNearestOne) {
  struct Case {
    char stored;
    int32_t loaded;
  };
  const Case cases[] = {{'\x00', 0},  {'\x40', 64}, {'\x41', 64},
                        {'\x7f', 64}, {'\xff', 0},  {'\x80', 0}};
  Game::s_soundManager->disableSound();
  for (const Case& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.stored));
    std::string record = kRecord;
    record[0] = test.stored;
    record[1] = test.stored;
    readSettingsRecord(recordOf(record));
    EXPECT_EQ(Game::s_soundManager->savedSoundVolume, test.loaded);
    EXPECT_EQ(Game::s_soundManager->savedMusicVolume, test.loaded);
    EXPECT_TRUE(Game::s_playerName->equals(u"ANNA")) << "the rest of the record is read";
    const std::string saved = bytesOf(settingsRecord());
    EXPECT_EQ(saved.substr(0, 2), std::string(2, static_cast<char>(test.loaded)));
  }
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

}  // namespace
}  // namespace zelvar
