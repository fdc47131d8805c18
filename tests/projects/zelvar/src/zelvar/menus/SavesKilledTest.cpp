// A process killed at any moment while it saves the high scores, the key assignments and the
// settings record leaves each store with one complete save: the one before the kill or the one
// it was making.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/microedition/rms/DRecordStore.h"
#include "projects/zelvar/src/zelvar/menus/MenuFixtures.h"
#include "projects/zelvar/src/zelvar/menus/PageFixture.h"
#include "zelvar/application/Settings.h"
#include "zelvar/menus/CustomControls.h"
#include "zelvar/menus/HighScores.h"

namespace zelvar::test {
namespace {

using Table = std::vector<std::pair<std::u16string, int32_t>>;

constexpr int32_t kTableSize = 10;
constexpr int32_t kActionMask = 31;  // five rows of keys
constexpr int32_t kSaves = 100000;   // more than a child makes before it is killed
constexpr int kKillAfterMost = 4;    // the kill falls after 0..this many completed saves

// Save k puts "N<k>" in at the top with 10000 + k; older entries move down one place.
std::u16string nameOfSave(int32_t k) {
  const std::string digits = "N" + std::to_string(k);
  return std::u16string(digits.begin(), digits.end());
}

// The table after saves 1..k over `start`.
Table tableAfter(const Table& start, int32_t k) {
  Table table;
  for (int32_t i = k; i >= 1 && static_cast<int32_t>(table.size()) < kTableSize; --i)
    table.emplace_back(nameOfSave(i), 10000 + i);
  for (const auto& entry : start)
    if (static_cast<int32_t>(table.size()) < kTableSize) table.push_back(entry);
  return table;
}

Table currentTable() {
  Table out;
  for (int32_t i = 0; i < Game::s_hsScores->length; ++i)
    out.emplace_back(units(Game::s_hsNames[i]), Game::s_hsScores[i]);
  return out;
}

DPtr<CustomControls> keyScreen() {
  DPtr<CustomControls> controls = new CustomControls(kActionMask);
  controls->init(u"ZelvarOndel");
  controls->loadKeys();
  return controls;
}

// Key save k gives row r the codes (k + 2r) mod 256 and k / 256, both codes a key can give.
void setKeysOfSave(CustomControls& controls, int32_t k) {
  for (int32_t action = 0, row = 0; action < CustomControls::kActions; ++action) {
    if (!controls.keys[action]) continue;
    controls.keys[action][0] = (k + 2 * row) & 0xFF;
    controls.keys[action][1] = k >> 8;
    ++row;
  }
}

// The save number every row of keys agrees on; -1 when they disagree or are not a save's.
int32_t keySaveOf(CustomControls& controls) {
  int32_t k = -1;
  for (int32_t action = 0, row = 0; action < CustomControls::kActions; ++action) {
    if (!controls.keys[action]) continue;
    if (row == 0) k = controls.keys[action][1] << 8 | controls.keys[action][0];
    if (controls.keys[action][0] != ((k + 2 * row) & 0xFF) || controls.keys[action][1] != k >> 8)
      return -1;
    ++row;
  }
  return k;
}

constexpr int32_t kOptions = 8;
constexpr int32_t kLevels = 4;

DPtr<GameMenu> listOf(int32_t items) {
  DPtr<GameMenu> menu = new GameMenu();
  menu->items = new DObjectArrayOf<DObjectArrayOf<DString>>(items);
  menu->itemOn = new DboolArray(items);
  return menu;
}

// Settings save k: volumes k % 100 and (k + 50) % 100, the unlock bits of k in list A and of
// ~k in list B, and the player name "N<k>".
void setSettingsOfSave(int32_t k) {
  Game::s_soundManager->savedSoundVolume = k % 100;
  Game::s_soundManager->savedMusicVolume = (k + 50) % 100;
  for (int32_t i = 0; i < kLevels; ++i) {
    Game::s_levelMenuA->itemOn[i] = (k >> i & 1) != 0;
    Game::s_levelMenuB->itemOn[i] = (k >> i & 1) == 0;
  }
  Game::s_playerName = text(nameOfSave(k));
}

// The save number of the stored settings record; -1 when it is absent, cut or not one save's.
int32_t settingsSaveOf() {
  std::string record;
  try {
    DPtr<tqm::rms::DRecordStore> store =
        tqm::rms::DRecordStore::openRecordStore(kSettingsStore, false);
    DPtr<tqm::lang::DbyteArray> bytes = store->getRecord(1);
    record.assign(reinterpret_cast<const char*>(bytes->data), static_cast<size_t>(bytes->length));
    store->closeRecordStore();
  } catch (const tqm::lang::DExceptionBase&) {
    return -1;
  }
  const size_t nameAt = static_cast<size_t>(settingsRecordLength(0));
  if (record.size() <= nameAt ||
      record.size() != static_cast<size_t>(settingsRecordLength(record[nameAt - 1])))
    return -1;
  const std::string name = record.substr(nameAt);
  if (name.size() < 2 || name[0] != 'N' ||
      name.find_first_not_of("0123456789", 1) != std::string::npos)
    return -1;
  const int32_t k = std::stoi(name.substr(1));
  // The options, the level set and the pack index are the same in every save.
  std::string expected = record;
  expected[0] = static_cast<char>(k % 100);
  expected[1] = static_cast<char>((k + 50) % 100);
  for (int32_t i = 0; i < kLevels; ++i) {
    expected[static_cast<size_t>(5 + i)] = static_cast<char>(k >> i & 1);
    expected[static_cast<size_t>(5 + kLevels + i)] = static_cast<char>((k >> i & 1) == 0);
  }
  return record == expected ? k : -1;
}

// Saves 1, 2, ... in a child until it is killed, each reported with a byte on `progress`; the
// child's pid. With `here` the first few saves are made in this process instead (0 returned):
// a child is a copy of this process, and under the address sanitizer each allocation's stack
// that the copy meets for the first time is written into a table spread over many pages, which
// the copy must then copy page by page. Once this process holds those stacks, from the same
// calls, a child writes none and saves about as fast as this process.
pid_t startSaves(CustomControls& controls, const int progress[2], bool here) {
  const pid_t child = here ? 0 : fork();
  if (child != 0) return child;
  if (!here) close(progress[0]);
  for (int32_t k = 1; k < (here ? kKillAfterMost + 2 : kSaves); ++k) {
    addHighScore(text(nameOfSave(k)), 10000 + k);
    setKeysOfSave(controls, k);
    setSettingsOfSave(k);
    Game::saveSettings();  // the keys, then the settings record
    const char done = 1;
    if (write(progress[1], &done, 1) != 1) break;
  }
  if (!here) _exit(0);
  close(progress[1]);
  return 0;
}

// The settings' owners as the loading sequence leaves them, with the key screen the test saves.
class SavesKilledTest : public PageFixture {
 protected:
  SavesKilledTest() {
    Game::s_soundManager = new SoundManager(media);
    Game::s_optionsMenu = listOf(kOptions);
    Game::s_levelMenuA = listOf(kLevels);
    Game::s_levelMenuB = listOf(kLevels);
    Game::s_packLevelMenus = new DObjectArrayOf<GameMenu>(0);
  }
  ~SavesKilledTest() override {
    Game::s_soundManager = nullptr;
    Game::s_playerName = nullptr;
  }

  menus_test::VolumeMedia media;
};

TEST_F(SavesKilledTest, EveryStoreHoldsTheOldOrTheNewCompleteSave) {
  loadHighScores();
  const Table defaults = currentTable();
  std::mt19937 random(21);
  // The kill waits for a chosen number of completed saves, then a moment more, so that it falls
  // among the saves however fast the machine is.
  std::uniform_int_distribution<int> savesBeforeKill(0, kKillAfterMost);
  std::uniform_int_distribution<int> delay(0, 3000);
  std::vector<int32_t> reachedHighScores;
  // Round -1 makes its saves in this process, from the call the children make them from.
  for (int round = -1; round < 200; ++round) {
    SCOPED_TRACE(round);
    // Save 0: the default table and key save 0 on disk.
    loadHighScores();
    Game::s_hsNames = new DObjectArrayOf<DString>(kTableSize);
    Game::s_hsScores = new DintArray(kTableSize);
    for (int32_t i = 0; i < kTableSize; ++i) {
      Game::s_hsNames[i] = text(defaults[static_cast<size_t>(i)].first);
      Game::s_hsScores[i] = defaults[static_cast<size_t>(i)].second;
    }
    saveHighScores();
    DPtr<CustomControls> controls = keyScreen();
    Game::s_customControls = controls;
    setKeysOfSave(*controls, 0);
    setSettingsOfSave(0);
    Game::saveSettings();

    int progress[2];
    ASSERT_EQ(pipe(progress), 0);
    const pid_t child = startSaves(*controls, progress, round < 0);
    if (round < 0) {
      close(progress[0]);
      continue;
    }
    ASSERT_GT(child, 0);
    close(progress[1]);
    char done;
    for (int n = savesBeforeKill(random); n > 0 && read(progress[0], &done, 1) == 1; --n) {
    }
    usleep(static_cast<useconds_t>(delay(random)));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(progress[0]);

    ASSERT_TRUE(readHighScoreStore());
    const Table stored = currentTable();
    ASSERT_EQ(stored.size(), static_cast<size_t>(kTableSize));
    int32_t k = 0;
    if (stored[0].second > 10000) k = stored[0].second - 10000;
    ASSERT_EQ(stored, tableAfter(defaults, k));
    reachedHighScores.push_back(k);

    DPtr<CustomControls> reread = keyScreen();
    const int32_t keySave = keySaveOf(*reread);
    // Keys are saved after the scores of the same round.
    ASSERT_TRUE(keySave == k || keySave == k - 1) << "keys " << keySave << ", scores " << k;
    const int32_t settingsSave = settingsSaveOf();
    ASSERT_TRUE(settingsSave == keySave || settingsSave == keySave - 1)
        << "settings " << settingsSave << ", keys " << keySave;
  }
  // The kills fell among the saves, not only before the first.
  EXPECT_GT(*std::max_element(reachedHighScores.begin(), reachedHighScores.end()), 1);
}

}  // namespace
}  // namespace zelvar::test
