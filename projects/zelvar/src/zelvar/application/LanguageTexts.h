#pragma once
// Every text the game shows, both tick lengths and the item lists of the menus come from the
// current language's table "/dat/cfg_" + code + ".dat". Start-up reads them once; choosing
// another language reads them again and gives every menu its new item texts, keeping the
// menus' selections and values.
#include "common/lang/DString.h"
#include "gamelib/StringManager.h"

namespace zelvar {

using tqm::gamelib::StringManager;
using tqm::lang::DPtr;
using tqm::lang::DString;

// The table of the current language; one that is missing or cannot be read, or that lacks what
// the game cannot do without (the menus, with the items the game finds by their place, the level
// names and the soft-key labels), is damaged data (StringManager::loadRequired). A table read
// gives the damaged-data message its words (GameLib::readDamagedDataTexts); until then, and for
// a table that fails, that message is in English.
DPtr<StringManager> loadLanguageTable();
// Tick lengths below 1 ms would divide every duration by zero or less: they read as 30.
void readTickLengths(const DPtr<StringManager>& table);
// The single texts and the lists.
void readLanguageTexts(const DPtr<StringManager>& table);
// The prompt messages, wrapped to the text rectangle, which the menu layout must have set.
void wrapPromptTexts(const DPtr<StringManager>& table);
// "MENU_MAIN" without the items the running device has no use for: the language item with a
// single language, the web-site item without an about address, the exit item on platform
// type 6.
DPtr<DString> buildMainMenuList(const DPtr<StringManager>& table);
// The options list's key for the device's touch screen and accelerometer.
const char16_t* optionsMenuKey();
// The sound switch's place in the options list: first on a touch screen, after the key item
// elsewhere.
int32_t soundOptionIndex();

}  // namespace zelvar
