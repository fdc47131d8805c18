#include "zelvar/application/Settings.h"

#include <algorithm>
#include <vector>

#include "common/io/DByteArrayInputStream.h"
#include "common/io/DByteArrayOutputStream.h"
#include "common/io/DDataInputStream.h"
#include "common/io/DDataOutputStream.h"
#include "common/lang/DExceptionBase.h"
#include "common/microedition/rms/DRecordStore.h"
#include "gamelib/ScreenCanvas.h"
#include "win/lang/DSystem.h"
#include "zelvar/application/Game.h"
#include "zelvar/menus/GameMenu.h"
#include "zelvar/menus/CustomControls.h"
#include "zelvar/menus/StoreClose.h"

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

bool hasAccelerometer() { return DSystem::getIntProperty(u"sensor.accelerometer") != 0; }
bool hasTouchScreen() { return DSystem::getIntProperty(u"input.touchscreen") == 1; }
// The stored control byte only means something where the options list the control item: with
// a tilt sensor or without a touch screen. Elsewhere it is read past, so the layout stays.
bool controlByteApplies() { return hasAccelerometer() || !hasTouchScreen(); }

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
  } else if (!hasTouchScreen()) {
    Game::s_tiltControl = false;
    Game::s_pointerFollow = value;
  }
}

void defaultControlOption() {
  if (hasAccelerometer()) {
    option(kControl) = true;
    Game::s_tiltControl = Game::s_pointerFollow = true;
  } else if (!hasTouchScreen()) {
    option(kControl) = false;
    Game::s_tiltControl = Game::s_pointerFollow = false;
  }
}

void defaultProgress() {
  Game::s_firstLevelSet = true;
  Game::s_worldIndex = -1;
  for (GameMenu* list : levelLists())
    for (int32_t i = 0; i < list->itemCount(); ++i) list->itemOn[i] = i == 0;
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

// A volume outside the mixer's range comes only from a damaged record; below it the mixer would
// play at full volume.
int32_t readVolume(DDataInputStream& in) {
  return std::clamp<int32_t>(in.readByte(), 0, SoundManager::kMaxVolume);
}

void readHead(DDataInputStream& in) {
  Game::s_soundManager->savedSoundVolume = readVolume(in);
  Game::s_soundManager->savedMusicVolume = readVolume(in);
  if (controlByteApplies())
    option(kControl) = in.readBoolean();
  else
    in.readByte();
  applyControlOption(option(kControl));
  option(kParticles) = in.readBoolean();
  Game::s_particlesOff = !option(kParticles);
  option(kBgObjects) = in.readBoolean();
  Game::s_bgObjectsOff = !option(kBgObjects);
}

void readProgress(DDataInputStream& in) {
  for (GameMenu* list : levelLists())
    for (int32_t i = 0; i < list->itemCount(); ++i) list->itemOn[i] = in.readBoolean();
  Game::s_firstLevelSet = in.readBoolean();
  Game::s_worldIndex = in.readInt();
  // A pack that has gone since the record was written: back to the built-in levels.
  if (Game::s_worldIndex < -1 || Game::s_worldIndex >= Game::s_worldCount) {
    Game::s_worldIndex = -1;
    Game::s_firstLevelSet = true;
  }
  const int32_t nameLength = in.readByte();
  Game::s_playerName = u"";
  std::u16string name;
  for (int32_t i = 0; i < nameLength; ++i) name += static_cast<char16_t>(in.readByte());
  Game::s_playerName = new DString(name.data(), static_cast<int32_t>(name.size()));
}

// The record's length as its own name-length byte gives it; -1 when too short to hold one.
int32_t expectedLength(const DPtr<DbyteArray>& record) {
  const int32_t nameLengthAt = settingsRecordLength(0) - 1;
  if (record->length <= nameLengthAt) return -1;
  return settingsRecordLength(record->data[nameLengthAt] & 0xFF);
}

// A record laid out for other level or pack counts keeps only its head, and the name held now.
void readRecord(const DPtr<DbyteArray>& record, bool& optionsRead) {
  DPtr<DDataInputStream> in = new DDataInputStream(new DByteArrayInputStream(record));
  readHead(*in);
  optionsRead = true;
  if (record->length == expectedLength(record))
    readProgress(*in);
  else
    defaultProgress();
  in->close();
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

void readSettingsRecord(const DPtr<DbyteArray>& record) {
  bool optionsRead = false;
  try {
    readRecord(record, optionsRead);
  } catch (const DExceptionBase&) {
    applyDefaults(optionsRead);
  }
  // Continue starts before the first locked level, so the first must never be locked.
  unlockFirstLevels();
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
    if (store->getNumRecords() == 0) {
      applyDefaults(false);
      Game::s_optionsMenu->itemOn[1] = false;
    } else {
      readSettingsRecord(store->getRecord(kRecordId));
    }
  } catch (const DExceptionBase&) {
    applyDefaults(false);
  }
  closeStore(store);
  ScreenCanvas::s_canvas->selectKeySet(kDefaultKeySet);
}

void Game::saveSettings() {
  Game::s_customControls->saveKeys();
  DPtr<DRecordStore> store;
  try {
    store = DRecordStore::openRecordStore(kSettingsStore, true);
    DPtr<DbyteArray> record = settingsRecord();
    if (store->getNumRecords() == 0)
      store->addRecord(record, 0, record->length);
    else
      store->setRecord(kRecordId, record, 0, record->length);
  } catch (const DExceptionBase&) {
    tellStoresUnsaved();
  }
  closeStore(store);
}

}  // namespace zelvar
