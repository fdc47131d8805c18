/*
 * Starts the game on the built data set with both language tables read from files beside the
 * program, each with its own GAME_PROCESS_TICK. The test switches from English to German and back
 * through the main menu's language item. Each time it checks that every menu page keeps its
 * selection and item values, and that the texts, menu labels and control names come from the
 * German table. It also checks that the tick length follows the table and that the language choice
 * is stored.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gamelib/LangInfo.h"
#include "projects/zelvar/src/zelvar/application/LoadedGame.h"
#include "projects/zelvar/src/zelvar/application/ShownTexts.h"
#include "zelvar/application/LanguageTexts.h"
#include "zelvar/menus/CustomControls.h"

#ifdef GAME_DATA
namespace app_test {
namespace {

using ::testing::ElementsAreArray;
using tqm::gamelib::LangInfo;
using tqm::gamelib::StringManager;

// What a page keeps across a language change: where it stands and its items' values.
struct PageState {
  int32_t selected;
  int32_t target;
  std::vector<bool> values;
  bool operator==(const PageState&) const = default;
};

// Snapshot of where the page points and each item's on/off flag, taken in item order.
PageState stateOf(const DPtr<GameMenu>& menu) {
  PageState state{menu->selected, menu->target, {}};
  for (int32_t i = 0; i < menu->itemOn->length; ++i) state.values.push_back(menu->itemOn[i]);
  return state;
}

// Five fixed pages plus one level list per world; the count comes from s_worldCount, which
// TearDown resets.
std::vector<DPtr<GameMenu>> everyPage() {
  std::vector<DPtr<GameMenu>> pages = {Game::s_mainMenu, Game::s_optionsMenu, Game::s_worldMenu,
                                       Game::s_levelMenuA, Game::s_levelMenuB};
  for (int32_t i = 0; i < Game::s_worldCount; ++i) pages.push_back(Game::s_packLevelMenus[i]);
  return pages;
}

std::vector<PageState> pageStates() {
  std::vector<PageState> states;
  for (const DPtr<GameMenu>& page : everyPage()) states.push_back(stateOf(page));
  return states;
}

// Casts each UTF-16 unit to char, so only ASCII keys read correctly; the result is used only for
// trace labels.
std::string narrow(const char16_t* key) {
  return std::string(key, key + std::char_traits<char16_t>::length(key));
}

DPtr<StringManager> tableOf(const char16_t* path) {
  return StringManager::createAndLoad(path, StringManager::kModeUtfRecords, false);
}

class LanguageReloadTest : public LoadedGameTest {
 protected:
  // Both language tables from files beside the program, with tick lengths of their own:
  // English "00" (below 1: 30 ms), German 40 ms.
  void startWithOwnTickLengths() {
    // Renaming the archive entries (same length, because the raw bytes are replaced) makes the
    // game read the tables written below instead.
    copyArchive({{"dat/cfg_", "dat/cfX_"}});
    for (const auto& [language, tick] : {std::pair{"en", "00"}, std::pair{"de", "40"}}) {
      const std::u16string entry = u"dat/cfX_" + std::u16string(language, language + 2) + u".dat";
      // withLine swaps only an exact "GAME_PROCESS_TICK=30" record. If the copied table holds no
      // such record, the file is written unchanged.
      scope.folder.writeFile(std::string("dat/cfg_") + language + ".dat",
                             withLine(copiedEntry(entry.c_str()), "GAME_PROCESS_TICK=30",
                                      std::string("GAME_PROCESS_TICK=") + tick));
    }
    startCopied();
  }

  // Fire on the language item of the main menu, at rest on it.
  void chooseNextLanguage() {
    // Fire acts on the selected item only once the page has stopped gliding on it.
    settle(Game::s_mainMenu, kLanguageItem);
    press(&ActionFlags::fire);
  }
  static constexpr int32_t kLanguageItem = 2;
};

// English, with every page moved and values changed, then German chosen from the main menu.
TEST_F(LanguageReloadTest, TheOtherLanguageChangesEveryTextAndKeepsSelectionsAndValues) {
  startWithOwnTickLengths();
  ASSERT_TRUE(LangInfo::getCurrentLanguage()->equals(u"en"));
  EXPECT_EQ(Game::s_processTick, 30);
  toMainMenu();
  // Item index 2 is the language item only when this count holds.
  ASSERT_EQ(Game::s_mainMenu->itemCount(), 9) << "two languages: the language item is there";
  // These changes differ from each page's start state, so a rebuild that reset the pages would
  // show in the comparison.
  Game::s_optionsMenu->select(3);
  Game::s_optionsMenu->itemOn[3] = false;
  Game::s_worldMenu->select(1);
  Game::s_levelMenuA->itemOn[4] = true;
  Game::s_levelMenuB->select(2);
  Game::s_mainMenu->select(kLanguageItem);
  // Settling first makes selected and target stable before the snapshot.
  settle(Game::s_mainMenu, kLanguageItem);
  const std::vector<PageState> pagesBefore = pageStates();

  chooseNextLanguage();
  ASSERT_TRUE(LangInfo::getCurrentLanguage()->equals(u"de"));
  EXPECT_EQ(pageStates(), pagesBefore);
  EXPECT_EQ(Game::s_appState, zelvar::STATE_MAIN_MENU);
  // Language id 1 is German, read back from storage rather than from the running state.
  EXPECT_EQ(LangInfo::getInstance()->readLanguageId(), 1) << "the choice is kept for the next run";

  DPtr<StringManager> german = tableOf(u"/dat/cfg_de.dat");
  for (const ShownText& text : shownTexts()) {
    SCOPED_TRACE(narrow(text.key));
    // kept() applies the text's form to the German string before comparing.
    EXPECT_EQ(text.shown(), kept(text.form, german->getString(text.key)));
  }
  EXPECT_THAT(labelsOf(Game::s_mainMenu), ElementsAreArray(labelsOf(german->getString(u"MENU_MAIN"))));
  EXPECT_THAT(labelsOf(Game::s_optionsMenu),
              ElementsAreArray(labelsOf(german->getString(zelvar::optionsMenuKey()))));
  EXPECT_THAT(labelsOf(Game::s_worldMenu), ElementsAreArray(labelsOf(german->getString(u"MENU_LTYPE"))));
  const auto levelNames = labelsOf(german->getString(u"WORLD_NAME"));
  // Every page except the three fixed menus is a level list showing the same world names.
  for (const DPtr<GameMenu>& list : everyPage()) {
    if (list == Game::s_mainMenu || list == Game::s_optionsMenu || list == Game::s_worldMenu) continue;
    EXPECT_THAT(labelsOf(list), ElementsAreArray(levelNames));
  }

  const DPtr<zelvar::CustomControls>& keys = zelvar::Game::s_customControls;
  // The action names joined with ';' must rebuild the single STR_CNTRL string.
  EXPECT_EQ(joined(keys->actionNames, u";"), units(german->getString(u"STR_CNTRL")));
  EXPECT_EQ(units(keys->defaultText), units(german->getString(u"STR_DEFAULT")));
  EXPECT_EQ(units(keys->okText), units(german->getString(u"STR_OK")));
  EXPECT_EQ(units(keys->cancelText), units(german->getString(u"STR_CANCEL")));

  EXPECT_EQ(Game::s_processTick, 40);

  // Back to English: the pages stand as they did, and a tick length below 1 reads as 30.
  chooseNextLanguage();
  ASSERT_TRUE(LangInfo::getCurrentLanguage()->equals(u"en"));
  EXPECT_EQ(pageStates(), pagesBefore);
  // The English table was written with "00", and a value below 1 is read as 30.
  EXPECT_EQ(Game::s_processTick, 30);
  EXPECT_EQ(units(Game::s_strBack), units(tableOf(u"/dat/cfg_en.dat")->getString(u"STR_BACK")));
}

}  // namespace
}  // namespace app_test
#endif  // GAME_DATA
