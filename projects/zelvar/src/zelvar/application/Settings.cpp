#include "zelvar/application/Settings.h"

#include <optional>
#include <string_view>
#include <vector>

#include "common/io/DByteArrayInputStream.h"
#include "common/io/DByteArrayOutputStream.h"
#include "common/io/DDataInputStream.h"
#include "common/io/DDataOutputStream.h"
#include "common/lang/DExceptionBase.h"
#include "common/microedition/rms/DRecordStore.h"
#include "gamelib/ScreenCanvas.h"
#include "gamelib/VirtualKeyboard.h"
#include "win/lang/DSystem.h"
#include "zelvar/application/Game.h"
#include "zelvar/application/LanguageTexts.h"
#include "zelvar/menus/GameMenu.h"
#include "zelvar/menus/CustomControls.h"
#include "zelvar/menus/StoreClose.h"
#include "zelvar/menus/StoreResets.h"

namespace zelvar {

namespace {

using tqm::gamelib::ScreenCanvas;
using tqm::io::DByteArrayInputStream;
using tqm::io::DByteArrayOutputStream;
using tqm::io::DDataInputStream;
using tqm::io::DDataOutputStream;
using tqm::lang::DbyteArray;
using tqm::lang::DExceptionBase;
using tqm::lang::DSystem;
using tqm::rms::DRecordStore;

constexpr int32_t kRecordId = 1;
// Volumes and the three option bytes.
constexpr int32_t kHeadBytes = 5;
// Level set, pack index and name length.
constexpr int32_t kTailBytes = 6;
constexpr int32_t kDefaultKeySet = 0;
constexpr GameStore kStore = {kSettingsStore, u"SAVE_SETTINGS"};

bool hasAccelerometer() { return DSystem::getIntProperty(u"sensor.accelerometer") != 0; }
// The stored control byte only means something where the options list the control item: with
// a tilt sensor or without a touch screen. Elsewhere it is read past, so the layout stays.
bool controlByteApplies() { return hasAccelerometer() || !isTouchScreen(); }

// Option positions counted from the end of the options list.
enum OptionFromEnd : int32_t { kControl = 4, kParticles = 3, kBgObjects = 2 };

// A list too short to hold the option (its language table lacks the texts) reads it as off and
// keeps what is stored aside, so the record keeps its layout.
bool& option(OptionFromEnd fromEnd) {
  DPtr<tqm::lang::DboolArray>& values = Game::s_optionsMenu->itemOn;
  static bool unlisted = false;
  if (values->length < fromEnd) return unlisted = false;
  return values->data[values->length - fromEnd];
}

// Lists A and B, then the lists of the packs found, in the order the record keeps them.
std::vector<GameMenu*> levelLists() {
  std::vector<GameMenu*> lists = {Game::s_levelMenuA.get(), Game::s_levelMenuB.get()};
  for (int32_t i = 0; i < Game::s_worldCount; ++i) lists.push_back(Game::s_packLevelMenus[i].get());
  return lists;
}

int32_t unlockBytes() {
  int32_t count = 0;
  for (GameMenu* list : levelLists()) count += list->itemCount();
  return count;
}

void applyControlOption(bool value) {
  if (hasAccelerometer()) {
    Game::s_pointerFollow = true;
    Game::s_tiltControl = value;
  } else if (!isTouchScreen()) {
    Game::s_tiltControl = false;
    Game::s_pointerFollow = value;
  }
}

void defaultControlOption() {
  if (hasAccelerometer()) {
    option(kControl) = true;
    Game::s_tiltControl = Game::s_pointerFollow = true;
  } else if (!isTouchScreen()) {
    option(kControl) = false;
    Game::s_tiltControl = Game::s_pointerFollow = false;
  }
}

void defaultUnlocks(GameMenu& list) {
  for (int32_t i = 0; i < list.itemCount(); ++i) list.itemOn[i] = i == 0;
}

void defaultProgress() {
  Game::s_firstLevelSet = true;
  Game::s_worldIndex = -1;
  for (GameMenu* list : levelLists()) defaultUnlocks(*list);
}

// What a record that cannot be read supplies. Options read before the failure stay; without
// them particles and background objects are on, and say so in their option values, so that
// the record written next keeps them on.
void applyDefaults(bool optionsRead) {
  defaultProgress();
  if (optionsRead) {
    Game::s_particlesOff = !option(kParticles);
    Game::s_bgObjectsOff = !option(kBgObjects);
  } else {
    option(kParticles) = option(kBgObjects) = true;
    Game::s_particlesOff = Game::s_bgObjectsOff = false;
  }
  defaultControlOption();
}

// The record holds only what the game writes: a value it cannot hold is damage (storedValue).
int32_t readVolume(DDataInputStream& in) {
  const int32_t volume = in.readByte();
  return storedValue(volume, volume >= 0 && volume <= SoundManager::kMaxVolume);
}

// Options, unlocks and the level set are written as 0 or 1.
bool readFlag(DDataInputStream& in) {
  const int32_t flag = in.readByte();
  return storedValue(flag, flag == 0 || flag == 1) != 0;
}

// A name holds what the name keyboard types.
char16_t readNameCharacter(DDataInputStream& in) {
  const int32_t unit = in.readByte();
  const std::u16string_view typeable = tqm::gamelib::VirtualKeyboard::kNameCharacters;
  return static_cast<char16_t>(storedValue(unit, typeable.find(static_cast<char16_t>(unit)) !=
                                                     std::u16string_view::npos));
}

void readHead(DDataInputStream& in) {
  Game::s_soundManager->savedSoundVolume = readVolume(in);
  Game::s_soundManager->savedMusicVolume = readVolume(in);
  // Where the options do not list the control its byte is read past, but written as a flag all
  // the same.
  const bool control = readFlag(in);
  if (controlByteApplies()) option(kControl) = control;
  applyControlOption(option(kControl));
  option(kParticles) = readFlag(in);
  Game::s_particlesOff = !option(kParticles);
  option(kBgObjects) = readFlag(in);
  Game::s_bgObjectsOff = !option(kBgObjects);
}

// Where a record's parts lie: how many packs' unlock bytes it holds and how long its name is.
struct RecordLayout {
  int32_t packs;
  int32_t nameLength;
};

// Every level list is made from the same level names.
int32_t levelsPerList() { return Game::s_levelMenuA->itemCount(); }

// The record holds no count of packs: a pack added to or removed from the data shifts its tail.
// The layouts that the record's length and its own name-length byte agree on are tried, the one
// with the packs found now first, else the one with the shortest name (names hold letters, not
// the small numbers a length byte holds). None when no layout fits: the record is damaged.
std::optional<RecordLayout> layoutOf(const DbyteArray& record) {
  const int32_t fixedBytes = kHeadBytes + Game::s_levelMenuA->itemCount() +
                             Game::s_levelMenuB->itemCount() + kTailBytes;
  const int32_t perList = levelsPerList();
  std::optional<RecordLayout> found;
  for (int32_t name = 0; name <= 0xFF && fixedBytes + name <= record.length; ++name) {
    if ((record.data[record.length - name - 1] & 0xFF) != name) continue;
    const int32_t packBytes = record.length - fixedBytes - name;
    if (perList == 0 ? packBytes != 0 : packBytes % perList != 0) continue;
    const RecordLayout layout{perList == 0 ? Game::s_worldCount : packBytes / perList, name};
    if (layout.packs == Game::s_worldCount) return layout;
    if (!found) found = layout;
  }
  return found;
}

void readUnlocks(DDataInputStream& in, GameMenu& list) {
  for (int32_t i = 0; i < list.itemCount(); ++i) list.itemOn[i] = readFlag(in);
}

// Packs are found by number from 0 without gaps, so the stored pack i is the pack i found now
// as long as both have it: a pack that has gone drops its bytes, a new one starts afresh. False
// for a chosen pack the record cannot hold, which only damage writes.
bool readProgress(DDataInputStream& in, const RecordLayout& layout) {
  readUnlocks(in, *Game::s_levelMenuA);
  readUnlocks(in, *Game::s_levelMenuB);
  for (int32_t i = 0; i < layout.packs; ++i) {
    if (i < Game::s_worldCount)
      readUnlocks(in, *Game::s_packLevelMenus[i]);
    else
      for (int32_t level = 0; level < levelsPerList(); ++level) readFlag(in);
  }
  for (int32_t i = layout.packs; i < Game::s_worldCount; ++i)
    defaultUnlocks(*Game::s_packLevelMenus[i]);
  Game::s_firstLevelSet = readFlag(in);
  Game::s_worldIndex = in.readInt();
  if (Game::s_worldIndex < -1 || Game::s_worldIndex >= layout.packs) return false;
  // A pack that has gone since the record was written: back to the built-in levels.
  if (Game::s_worldIndex >= Game::s_worldCount) {
    Game::s_worldIndex = -1;
    Game::s_firstLevelSet = true;
  }
  const int32_t nameLength = in.readByte();
  // Taken whole: a damaged name leaves the one held.
  std::u16string name;
  for (int32_t i = 0; i < nameLength; ++i) name += readNameCharacter(in);
  Game::s_playerName = new DString(name.data(), static_cast<int32_t>(name.size()));
  return true;
}

// False when the record is damaged; what it gave before the damage was seen stays.
bool readRecord(const DPtr<DbyteArray>& record, bool& optionsRead) {
  DPtr<DDataInputStream> in = new DDataInputStream(new DByteArrayInputStream(record));
  readHead(*in);
  optionsRead = true;
  const std::optional<RecordLayout> layout = layoutOf(*record);
  const bool whole = layout && readProgress(*in, *layout);
  in->close();
  return whole;
}

void unlockFirstLevels() {
  for (GameMenu* list : levelLists())
    if (list->itemCount() > 0) list->itemOn[0] = true;
}

void writeRecord(DDataOutputStream& out) {
  const DPtr<SoundManager>& sound = Game::s_soundManager;
  const bool enabled = sound->isEnabled();
  out.write(enabled ? sound->getSoundVolume() : sound->savedSoundVolume);
  out.write(enabled ? sound->getMusicVolume() : sound->savedMusicVolume);
  out.write(option(kControl));
  out.write(option(kParticles));
  out.write(option(kBgObjects));
  for (GameMenu* list : levelLists())
    for (int32_t i = 0; i < list->itemCount(); ++i) out.write(list->itemOn[i]);
  out.write(Game::s_firstLevelSet);
  out.writeInt(Game::s_worldIndex);
  const DPtr<DString>& name = Game::s_playerName;
  out.write(name->length());
  for (int32_t i = 0; i < name->length(); ++i) out.write(name->charAt(i));
}

}  // namespace

int32_t settingsRecordLength(int32_t nameLength) {
  return kHeadBytes + unlockBytes() + kTailBytes + nameLength;
}

bool readSettingsRecord(const DPtr<DbyteArray>& record) {
  bool optionsRead = false;
  bool whole = false;
  try {
    whole = readRecord(record, optionsRead);
  } catch (const DExceptionBase&) {
  }
  if (!whole) applyDefaults(optionsRead);
  // Continue starts before the first locked level, so the first must never be locked.
  unlockFirstLevels();
  return whole;
}

DPtr<DbyteArray> settingsRecord() {
  DPtr<DByteArrayOutputStream> bytes = new DByteArrayOutputStream();
  DPtr<DDataOutputStream> out = new DDataOutputStream(bytes);
  writeRecord(*out);
  DPtr<DbyteArray> record = bytes->toByteArray();
  out->close();
  return record;
}

void Game::loadSettings() {
  ScreenCanvas::s_canvas->setKeySet(kPlayerKeySet, Game::s_customControls->loadKeys());
  DPtr<DRecordStore> store;
  try {
    store = DRecordStore::openRecordStore(kSettingsStore, false);
    bool whole = false;
    if (store->getNumRecords() == 0) {
      applyDefaults(false);
      // Sound is off while loading. The switch is not always item 1: on a touch screen that is
      // the effects volume, which switched off would show no label.
      Game::s_optionsMenu->itemOn[soundOptionIndex()] = false;
    } else {
      whole = readSettingsRecord(store->getRecord(kRecordId));
    }
    noteStoreRead(store, kStore, !whole);
  } catch (const DExceptionBase& e) {
    noteStoreRefused(e, kStore);
    applyDefaults(false);
  }
  closeStore(store, kStore);
  tellStoresReset();
  ScreenCanvas::s_canvas->selectKeySet(kDefaultKeySet);
}

void Game::saveSettings() {
  Game::s_customControls->saveKeys();
  saveOnlyRecord(kStore, settingsRecord());
}

}  // namespace zelvar
