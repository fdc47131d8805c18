/*
 * Maps key codes to game actions and names keys for the player. The built-in table gives each
 * action its default keys; an application may store key sets whose rows, one per action, replace
 * that action's defaults, and selectKeySet merges both into the hashtable that getGameAction
 * reads.
 */
#include <string>
#include <utility>

#include "common/lang/DInteger.h"
#include "win/SystemKeys.h"
#include "win/microedition/lcdui/DCanvas.h"

namespace tqm::microedition::lcdui {

namespace {

using lang::DInteger;
using lang::DObject;
namespace SystemKey = host::SystemKey;

struct DefaultKey {
  int32_t keyCode;
  int32_t action;
};

// In this order: a later pair for the same key replaces an earlier one in the key map, so -2
// and -3 map to 16 and 17 while 14 and 15 keep them only as default keys.
constexpr DefaultKey kDefaultKeys[] = {
    {'1', 5},
    {'2', 0},
    {'3', 6},
    {'4', 2},
    {'5', 4},
    {'6', 3},
    {'8', 1},
    {'7', 7},
    {'9', 8},
    {SystemKey::Pound, 12},
    {SystemKey::Star, 11},
    {SystemKey::SoftLeft, 9},
    {SystemKey::SoftRight, 10},
    {SystemKey::Action, 4},
    {37, 2},
    {39, 3},
    {38, 0},
    {40, 1},
    {-4, 13},
    {13, 4},
    {10, 4},
    {-2, 14},
    {-3, 15},
    {-2, 16},
    {-3, 17},
};

// Set ids and map values are stored as boxed integers; getGameAction casts the value back.
DPtr<DObject> boxed(int32_t value) { return new DInteger(value); }

std::u16string numbered(const char16_t* prefix, int32_t number) {
  return prefix + std::u16string(DInteger::toString(number)->view());
}

std::u16string keyNameText(int32_t code) {
  struct Named {
    int32_t code;
    const char16_t* name;
  };
  static constexpr Named kNames[] = {
      {8, u"Backspace"},
      {9, u"Tab"},
      {12, u"Clear"},
      {13, u"Enter"},
      {16, u"Shift"},
      {17, u"Ctrl"},
      {18, u"Alt"},
      {19, u"Pause"},
      {20, u"Caps Lock"},
      {27, u"Esc"},
      {32, u"Spacebar"},
      {33, u"Page Up"},
      {34, u"Page Down"},
      {35, u"End"},
      {36, u"Home"},
      {37, u"Left"},
      {38, u"Up"},
      {39, u"Right"},
      {40, u"Down"},
      {45, u"Insert"},
      {46, u"Delete"},
      {91, u"Win L"},
      {92, u"Win R"},
      {93, u"App"},
      {106, u"Num*"},
      {107, u"Num+"},
      {109, u"Num-"},
      {110, u"Num."},
      {111, u"Num/"},
      {144, u"Num Lock"},
      {145, u"Scroll Lock"},
      {SystemKey::SoftLeft, u"Soft L"},
      {SystemKey::SoftRight, u"Soft R"},
      {SystemKey::Action, u"Action"},
      {SystemKey::Pound, u"#"},
      {SystemKey::Star, u"*"},
  };
  // The named table is searched first, so its names win over the ranges below. For example 100
  // gives "Numpad4", 115 gives "F4" (115 - 111), and an unlisted 200 gives "KEY 200".
  for (const Named& named : kNames)
    if (named.code == code) return named.name;
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'))
    return std::u16string(1, static_cast<char16_t>(code));
  if (code >= 96 && code <= 105) return numbered(u"Numpad", code - 96);
  if (code >= 112 && code <= 123) return numbered(u"F", code - 111);
  return numbered(u"KEY ", code);
}

}  // namespace

int32_t DCanvas::getGameAction(int32_t keyCode) {
  if (!m_keyMap) return GameAction::NONE;
  DObject* action = m_keyMap->get(keyCode);
  return action ? static_cast<DInteger*>(action)->intValue() : GameAction::NONE;
}

void DCanvas::setKeySet(int32_t setId, DPtr<DObjectArray> keys) {
  if (!m_keySets) m_keySets = new util::DHashtable(11, 75);
  if (keys)
    m_keySets->put(boxed(setId), std::move(keys));
  else
    m_keySets->remove(boxed(setId));
  // Only a change to the selected set rebuilds the key map at once; other sets take effect when
  // selectKeySet picks them.
  if (setId == m_keySetId) selectKeySet(setId);
}

void DCanvas::selectKeySet(int32_t setId) {
  DPtr<util::DHashtable> map = new util::DHashtable(16, 75);
  auto* set = m_keySets ? static_cast<DObjectArray*>(m_keySets->get(boxed(setId))) : nullptr;
  // A row counts only when the set is long enough and the entry is not null, so a short set leaves
  // the later actions on their defaults.
  auto row = [set](int32_t action) -> DintArray* {
    return set && action < set->length ? static_cast<DintArray*>(set->data[action].get()) : nullptr;
  };
  // An action with a row loses all its default keys, and row codes are put last, so they also win
  // over another action's default for the same key. Example: a row {'0'} for action 4 unbinds '5',
  // Action, 13 and 10 and binds '0' to 4.
  for (const DefaultKey& key : kDefaultKeys)
    if (!row(key.action)) map->put(key.keyCode, boxed(key.action));
  for (int32_t action = 0; set && action < set->length; ++action)
    if (DintArray* codes = row(action))
      for (int32_t i = 0; i < codes->length; ++i) map->put(codes->data[i], boxed(action));
  // An id with no stored set still becomes the selected one, with the defaults alone.
  m_keyMap = map;
  m_keySetId = setId;
}

DPtr<DintArray> DCanvas::getDefaultKeys(int32_t action, int32_t count) {
  if (action < 0 || action >= GameAction::COUNT) return nullptr;
  // Example: action 4 has four default pairs, so -1 gives '5', Action, 13, 10; a count of 6 adds
  // two -1 entries and a count of 2 keeps the first two.
  if (count == -1) {
    count = 0;
    for (const DefaultKey& key : kDefaultKeys) count += key.action == action ? 1 : 0;
  }
  if (count == 0) return nullptr;
  DPtr<DintArray> keys = new DintArray(count);
  int32_t filled = 0;
  for (int32_t i = 0; i < count; ++i) keys->data[i] = -1;
  for (const DefaultKey& key : kDefaultKeys)
    if (key.action == action && filled < count) keys->data[filled++] = key.keyCode;
  return keys;
}

DPtr<DString> DCanvas::getKeyName(int32_t keyCode) {
  std::u16string name = keyNameText(keyCode);
  return new DString(name.data(), static_cast<int32_t>(name.size()));
}

}  // namespace tqm::microedition::lcdui
