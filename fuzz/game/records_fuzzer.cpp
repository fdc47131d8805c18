// Arbitrary bytes as the contents of the game's stored records, read into the game's state as a
// load does, without the record store's files (each close of a store writes and syncs its file).
// The first byte picks the record and the layout it is read for: the settings record (for 0, 1
// or 2 level packs), the high-score table, or the key rows (then each record is a length byte
// and its bytes). What is loaded must be within range, and what the game writes of it must read
// back to the same state, byte for byte once written.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "FuzzInput.h"
#include "projects/gamelib/gamelib/GameCanvasScope.h"
#include "win/microedition/lcdui/DCanvas.h"
#include "zelvar/application/Game.h"
#include "zelvar/application/Settings.h"
#include "zelvar/menus/CustomControls.h"
#include "zelvar/menus/GameMenu.h"
#include "zelvar/menus/HighScores.h"

using namespace zelvar;
using tqm::gamelib::ScreenCanvas;
using tqm::lang::DbyteArray;
using tqm::microedition::lcdui::DCanvas;

namespace {

constexpr int32_t kOptions = 8;
constexpr int32_t kLevels = 5;
// The key screen's rows: the game's five directions and fire.
constexpr int32_t kKeyActions = 31;
constexpr int32_t kPlayerKeySet = 1;

void check(bool holds) {
  if (!holds) std::abort();
}

DPtr<DbyteArray> bytesOf(const uint8_t* data, size_t size) { return fuzzInput(data, size); }

bool sameBytes(const DPtr<DbyteArray>& a, const DPtr<DbyteArray>& b) {
  if (a->length != b->length) return false;
  for (int32_t i = 0; i < a->length; ++i)
    if (a->data[i] != b->data[i]) return false;
  return true;
}

DPtr<GameMenu> listOf(int32_t items) {
  DPtr<GameMenu> menu = new GameMenu();
  menu->items = new DObjectArrayOf<DObjectArrayOf<DString>>(items);
  menu->itemOn = new DboolArray(items);
  return menu;
}

std::vector<bool> valuesOf(const DPtr<GameMenu>& list) {
  std::vector<bool> values;
  for (int32_t i = 0; i < list->itemCount(); ++i) values.push_back(list->itemOn[i]);
  return values;
}

std::vector<DPtr<GameMenu>> levelLists() {
  std::vector<DPtr<GameMenu>> lists = {Game::s_levelMenuA, Game::s_levelMenuB};
  for (int32_t i = 0; i < Game::s_worldCount; ++i) lists.push_back(Game::s_packLevelMenus[i]);
  return lists;
}

// The game's canvas, whose key sets play reads, and the sound manager with sound switched off,
// so that the settings record keeps the volumes it gave.
GameCanvasScope& setUpOnce() {
  static GameCanvasScope scope;
  initGameStatics();
  Game::s_soundManager = new SoundManager();
  Game::s_soundManager->disableSound();
  return scope;
}

// The options page and the level lists as the loading leaves them: every list is made from the
// same level names.
void setUpSettings(int32_t packs) {
  Game::s_optionsMenu = listOf(kOptions);
  Game::s_levelMenuA = listOf(kLevels);
  Game::s_levelMenuB = listOf(kLevels);
  Game::s_packLevelMenus = new DObjectArrayOf<GameMenu>(packs);
  for (int32_t i = 0; i < packs; ++i) Game::s_packLevelMenus[i] = listOf(kLevels);
  Game::s_worldCount = packs;
  Game::s_playerName = u"NEMO";
}

struct SettingsState {
  int32_t soundVolume, musicVolume;
  std::vector<bool> options;
  std::vector<std::vector<bool>> unlocks;
  bool firstLevelSet;
  int32_t worldIndex;
  std::u16string name;
  bool particlesOff, bgObjectsOff, tiltControl, pointerFollow;
  bool operator==(const SettingsState&) const = default;
};

SettingsState settingsState() {
  SettingsState state{Game::s_soundManager->savedSoundVolume,
                      Game::s_soundManager->savedMusicVolume,
                      valuesOf(Game::s_optionsMenu),
                      {},
                      Game::s_firstLevelSet,
                      Game::s_worldIndex,
                      std::u16string(Game::s_playerName->view()),
                      Game::s_particlesOff,
                      Game::s_bgObjectsOff,
                      Game::s_tiltControl,
                      Game::s_pointerFollow};
  for (const DPtr<GameMenu>& list : levelLists()) state.unlocks.push_back(valuesOf(list));
  return state;
}

void fuzzSettings(const DPtr<DbyteArray>& record, int32_t packs) {
  setUpSettings(packs);
  readSettingsRecord(record);
  const SettingsState loaded = settingsState();
  for (int32_t volume : {loaded.soundVolume, loaded.musicVolume})
    check(volume >= 0 && volume <= SoundManager::kMaxVolume);
  check(loaded.worldIndex >= -1 && loaded.worldIndex < packs);
  for (const std::vector<bool>& unlocks : loaded.unlocks) check(unlocks.empty() || unlocks[0]);
  const DPtr<DbyteArray> written = settingsRecord();
  check(written->length == settingsRecordLength(static_cast<int32_t>(loaded.name.size())));
  readSettingsRecord(written);
  check(settingsState() == loaded);
  check(sameBytes(settingsRecord(), written));
}

using Table = std::vector<std::pair<std::u16string, int32_t>>;

Table highScoreTable() {
  Table table;
  check(Game::s_hsNames->length == Game::s_hsScores->length);
  for (int32_t i = 0; i < Game::s_hsScores->length; ++i)
    table.emplace_back(Game::s_hsNames[i]->view(), Game::s_hsScores[i]);
  return table;
}

void fuzzHighScores(const DPtr<DbyteArray>& record) {
  if (!readHighScoreRecord(record)) return;
  const Table loaded = highScoreTable();
  check(!loaded.empty() && loaded.size() <= 255);
  const DPtr<DbyteArray> written = highScoreRecord();
  check(readHighScoreRecord(written));
  check(highScoreTable() == loaded);
  check(sameBytes(highScoreRecord(), written));
}

// Each record: a length byte, then as many bytes as there are.
DPtr<DObjectArrayOf<DbyteArray>> keyRecordsOf(const uint8_t* data, size_t size) {
  std::vector<DPtr<DbyteArray>> records;
  while (size > 0) {
    const size_t length = std::min<size_t>(data[0], size - 1);
    records.push_back(bytesOf(data + 1, length));
    data += 1 + length;
    size -= 1 + length;
  }
  DPtr<DObjectArrayOf<DbyteArray>> array =
      new DObjectArrayOf<DbyteArray>(static_cast<int32_t>(records.size()));
  for (size_t i = 0; i < records.size(); ++i) array[static_cast<int32_t>(i)] = records[i];
  return array;
}

std::vector<std::vector<int32_t>> keyRows(const CustomControls& controls) {
  std::vector<std::vector<int32_t>> rows;
  for (int32_t action = 0; action < CustomControls::kActions; ++action) {
    const DPtr<DintArray> row = controls.keys[action];
    if (!row) continue;
    check(row->length == controls.columns);
    rows.emplace_back(row->data, row->data + row->length);
  }
  return rows;
}

// The key table as the key screen keeps it, without its layout, which needs the fonts.
DPtr<CustomControls> keyTable() {
  DPtr<CustomControls> controls = new CustomControls(kKeyActions);
  controls->keys = new DintArray2d(CustomControls::kActions);
  for (int32_t action = 0, mask = kKeyActions; mask > 0; ++action, mask >>= 1) {
    if (!(mask & 1)) continue;
    controls->keys[action] = new DintArray(controls->columns);
    ++controls->rowCount;
  }
  return controls;
}

// Play maps keys through the canvas's key set: each loaded code must lead to an action whose
// row holds it, and have a name for the key screen.
void checkKeyMap(const DPtr<CustomControls>& controls) {
  const DPtr<DCanvas> canvas = ScreenCanvas::s_canvas;
  canvas->setKeySet(kPlayerKeySet, controls->keys);
  canvas->selectKeySet(kPlayerKeySet);
  for (const std::vector<int32_t>& row : keyRows(*controls))
    for (int32_t code : row) {
      const int32_t action = canvas->getGameAction(code);
      check(action >= 0 && action < CustomControls::kActions && controls->keys[action]);
      const DPtr<DintArray> mapped = controls->keys[action];
      check(std::find(mapped->data, mapped->data + mapped->length, code) !=
            mapped->data + mapped->length);
      check(DCanvas::getKeyName(code)->length() > 0);
    }
  canvas->selectKeySet(0);
}

void fuzzKeys(const uint8_t* data, size_t size) {
  DPtr<CustomControls> controls = keyTable();
  controls->readKeyRecords(keyRecordsOf(data, size));
  const std::vector<std::vector<int32_t>> loaded = keyRows(*controls);
  checkKeyMap(controls);
  const DPtr<DObjectArrayOf<DbyteArray>> written = controls->keyRecords();
  check(written->length == controls->rowCount);
  DPtr<CustomControls> again = keyTable();
  again->readKeyRecords(written);
  check(keyRows(*again) == loaded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static GameCanvasScope& scope = setUpOnce();
  (void)scope;
  if (size == 0) return 0;
  const int32_t choice = data[0];
  ++data;
  --size;
  switch (choice % 3) {
    case 0:
      fuzzSettings(bytesOf(data, size), choice / 3 % 3);
      break;
    case 1:
      fuzzHighScores(bytesOf(data, size));
      break;
    default:
      fuzzKeys(data, size);
  }
  return 0;
}
