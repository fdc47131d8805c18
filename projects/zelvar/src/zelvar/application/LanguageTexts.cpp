/*
 * Reads the current language's table and spreads its texts, tick lengths and menu lists into the
 * game's statics. Game::reloadLanguage runs the steps in this order: load the table, read the tick
 * lengths, read the single texts, wrap the prompts, then fill the item lists of the main, options,
 * level and level-set menus. Wrapping reads the width entry of s_frameMetrics, so the menu layout
 * must have set it before the prompts are wrapped.
 */
#include "zelvar/application/LanguageTexts.h"

#include "gamelib/GameLib.h"
#include "gamelib/GameScreen.h"
#include "gamelib/LangInfo.h"
#include "win/lang/DSystem.h"
#include "zelvar/application/Game.h"
#include "zelvar/gameplay/PlaySeams.h"
#include "zelvar/menus/GameMenu.h"
#include "zelvar/menus/PageTexts.h"
#include "zelvar/menus/StoreTexts.h"
#include "zelvar/menus/WrapText.h"

namespace zelvar {

namespace {

using tqm::gamelib::GameLib;
using tqm::gamelib::LangInfo;
using tqm::lang::DSystem;

constexpr int32_t kDefaultTickMs = 30;
constexpr int32_t kLineModeUtfRecords = 1;
constexpr int32_t kPlatformWithoutExit = 6;

// Places of items in the full MENU_MAIN list, before any item is dropped; mainMenuCommandOf in
// MenuSteps maps a shown index back to its command by counting the dropped items.
enum MainMenuItem : int32_t { kLanguageItem = 2, kWebItem = 7, kExitItem = 8 };

// What the game cannot do without: the menus, whose items the code finds by their place (every
// device's options list, as one data set serves them all; the level-set choice's two sets and
// its closing back item), and the soft-key labels of every screen. Any other text shows its key
// when absent; numbers and switches have defaults.
constexpr StringManager::RequiredKey kRequiredKeys[] = {
    {u"MENU_MAIN", 9}, {u"MENU_OPTION", 8}, {u"MENU_OPTION_ACCELEROMETER", 8},
    {u"MENU_OPTION_TOUCH", 6}, {u"MENU_OPTION_IPHONE", 7}, {u"MENU_LTYPE", 3}, {u"WORLD_NAME"},
    {u"STR_BACK"}, {u"STR_OK"}, {u"STR_YES"}, {u"STR_NO"}, {u"STR_EXIT"},
};

// Wraps the text to the width held in entry 2 of s_frameMetrics.
DPtr<TextLines> wrapped(const DPtr<StringManager>& table, const char16_t* key) {
  return wrapText(Game::s_frameMetrics[2], table->getString(key));
}

bool keepsMainMenuItem(int32_t index) {
  switch (index) {
    case kLanguageItem: return LangInfo::getLanguageCount() != 1;
    case kWebItem: return !Game::s_noAboutUrl;
    case kExitItem: return DSystem::getIntProperty(u"platform.type") != kPlatformWithoutExit;
    default: return true;
  }
}

// The same name list goes to both level lists and to each of the s_worldCount pack lists, so
// s_packLevelMenus needs that many entries.
void setLevelListTexts(const DPtr<DString>& names) {
  Game::s_levelMenuA->setItemTexts(names);
  Game::s_levelMenuB->setItemTexts(names);
  for (int32_t i = 0; i < Game::s_worldCount; ++i) Game::s_packLevelMenus[i]->setItemTexts(names);
}

}  // namespace

DPtr<StringManager> loadLanguageTable() {
  DPtr<DString> path = u"/dat/cfg_";
  path = path + LangInfo::getCurrentLanguage() + u".dat";
  DPtr<StringManager> table = new StringManager(false);
  // A table that fails is told of in English, also after another language's table was read.
  GameLib::forgetDamagedDataTexts();
  table->loadRequired(path, kLineModeUtfRecords, kRequiredKeys);
  GameLib::readDamagedDataTexts(table);
  return table;
}

void readTickLengths(const DPtr<StringManager>& table) {
  Game::s_drawTick = table->getInt(u"GAME_DRAW_TICK", kDefaultTickMs);
  const int32_t processTick = table->getInt(u"GAME_PROCESS_TICK", kDefaultTickMs);
  // The draw tick is used as read; only the process tick falls back, so a value of 0 or -5 both
  // become 30.
  Game::s_processTick = processTick < 1 ? kDefaultTickMs : processTick;
}

void readLanguageTexts(const DPtr<StringManager>& table) {
  Game::s_strBack = table->getString(u"STR_BACK");
  Game::s_strNo = table->getString(u"STR_NO");
  Game::s_strYes = table->getString(u"STR_YES");
  Game::s_strOk = table->getString(u"STR_OK");
  Game::s_strExit = table->getString(u"STR_EXIT");
  tqm::gamelib::GameScreen::s_strEnterName = table->getString(u"STR_ENTER_NAME");
  readPageTexts(table);
  readStoreTexts(table);
  // Copied only after readPageTexts and readStoreTexts have run, so the seam gets whatever those
  // two left in s_strTask0 and s_strTask1.
  PlaySeams::s_strTask0 = Game::s_strTask0;
  PlaySeams::s_strTask1 = Game::s_strTask1;
  // One string for each ';'-separated part of LEVELS_BG.
  Game::s_levelBackgrounds = StringManager::split(table->getString(u"LEVELS_BG"), u';');
  Game::s_strMenu = table->getString(u"STR_MENU");
  Game::s_strSoundT = table->getString(u"STR_SOUND_T");
  Game::s_strNewgameT = table->getString(u"STR_NEWGAME_T");
  Game::s_strWapT = table->getString(u"STR_WAP_T");
  Game::s_strRestartT = table->getString(u"STR_RESTART_T");
  Game::s_siteUrl = table->getString(u"SITE_URL");
}

void wrapPromptTexts(const DPtr<StringManager>& table) {
  Game::s_strQuitGame = wrapped(table, u"STR_QUIT_GAME");
  Game::s_strWapOpen = wrapped(table, u"STR_WAP_OPEN");
  Game::s_strQuitApp = wrapped(table, u"STR_QUIT_APP");
  Game::s_strSound = wrapped(table, u"STR_SOUND");
  Game::s_strRestart = wrapped(table, u"STR_RESTART");
}

DPtr<DString> buildMainMenuList(const DPtr<StringManager>& table) {
  DPtr<DObjectArrayOf<DString>> items = StringManager::split(table->getString(u"MENU_MAIN"), u';');
  DPtr<DString> list = u"";
  // Worked case: with a single language and an about address, items 0 to 8 keep all but item 2, so
  // the joined list has eight entries.
  for (int32_t i = 0; i < items->length; ++i) {
    if (!keepsMainMenuItem(i)) continue;
    // The separator follows the text so far, not the count kept: a leading empty item vanishes.
    if (list->length() > 0) list = list + u";";
    list = list + DPtr<DString>(items[i]);
  }
  return list;
}

const char16_t* optionsMenuKey() {
  const bool touch = isTouchScreen();
  const bool accelerometer = DSystem::getIntProperty(u"sensor.accelerometer") != 0;
  // The touch screen picks the pair of lists first, then the accelerometer picks one list within
  // that pair.
  if (touch) return accelerometer ? u"MENU_OPTION_IPHONE" : u"MENU_OPTION_TOUCH";
  return accelerometer ? u"MENU_OPTION_ACCELEROMETER" : u"MENU_OPTION";
}

int32_t soundOptionIndex() { return isTouchScreen() ? 0 : 1; }

// Reached through MenuStatics::s_reloadLanguage, which connectGameParts sets. Each call loads the
// table from its file again.
void Game::reloadLanguage() {
  DPtr<StringManager> table = loadLanguageTable();
  readTickLengths(table);
  readLanguageTexts(table);
  wrapPromptTexts(table);
  Game::s_mainMenu->setItemTexts(buildMainMenuList(table));
  Game::s_optionsMenu->setItemTexts(table->getString(optionsMenuKey()));
  setLevelListTexts(table->getString(u"WORLD_NAME"));
  Game::s_worldMenu->setItemTexts(table->getString(u"MENU_LTYPE"));
}

}  // namespace zelvar
