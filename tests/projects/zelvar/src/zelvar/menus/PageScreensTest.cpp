// Paints the text pages, name entry, the key screen and the in-game panel with the generated
// data set at two screen sizes and writes them as PNG files under <build>/screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/lang/DStringAppend.h"
#include "gamelib/LangInfo.h"
#include "gamelib/StringManager.h"
#include "projects/zelvar/src/zelvar/menus/HudScene.h"
#include "projects/zelvar/src/zelvar/menus/RealDataScope.h"
#include "support/Narrow.h"
#include "support/RecordingGraphics.h"
#include "zelvar/application/AppState.h"
#include "zelvar/application/Game.h"
#include "zelvar/application/ResolutionClasses.h"
#include "zelvar/application/ScreenLayout.h"
#include "zelvar/gameplay/TimedBonuses.h"
#include "zelvar/menus/AboutPage.h"
#include "zelvar/menus/CustomControls.h"
#include "zelvar/menus/HelpPage.h"
#include "zelvar/menus/HighScores.h"
#include "zelvar/menus/HudPanel.h"
#include "zelvar/menus/LevelResultPage.h"
#include "zelvar/menus/PageStatics.h"
#include "zelvar/menus/PageTexts.h"
#include "zelvar/menus/TextPage.h"

namespace zelvar {
namespace {

using menus_test::RealDataScope;
using tqm::gamelib::ScreenCanvas;

struct ScreenSize {
  int width, height;
};
// The same two sizes as the menu screens, the larger twice the smaller.
constexpr ScreenSize kSizes[] = {{240, 320}, {480, 640}};

std::string nameOf(ScreenSize size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// The data set, its page texts, and what the pages leave behind reset afterwards.
class PageScreens {
 public:
  // With no data set, nothing is read; the test then sees data.available false and skips.
  explicit PageScreens(ScreenSize size) : data(size.width, size.height) {
    if (!data.available) return;
    readPageTexts(data.texts);
    readPageSettings(data.texts);
    Game::s_pageTitle = u"";
  }
  // Runs on skip and on failure too, so the statics the pages and the level result set are cleared
  // before the next size or test.
  ~PageScreens() {
    releasePageStatics();
    resetTimedBonuses();
    Game::s_score = 0;
    Game::s_levelStartScore = 0;
    Game::s_gameState = 0;
    Game::s_appState = 0;
    Game::s_panelY = 0;
    Game::s_panelX = 0;
    Game::s_readyHint = false;
  }

  // The page painted over the menu background.
  DPtr<DImage> paintPage() {
    DPtr<DImage> screen = data.newScreen();
    // paintTextPage skips a page that is not dirty, so the flag is raised before every paint, else
    // a second shot would come out blank.
    PageStatics::s_pageDirty = true;
    paintTextPage(new RecordingGraphics(screen));
    return screen;
  }

  // Fire closes the page in front.
  static void close() {
    ScreenCanvas::s_actionFlags = {};
    ScreenCanvas::s_actionFlags.fire = true;
    EXPECT_TRUE(updateTextPage());
  }

  RealDataScope data;
};

// The help ends with a paragraph about the whole game after the list of capsules: an empty line
// sets it apart from the last capsule's entry, in every language. Its end is pictured too.
TEST(PageScreensTest, TheHelpsClosingParagraphStandsApartFromTheLastEntry) {
  for (ScreenSize size : kSizes) {
    SCOPED_TRACE(nameOf(size));
    PageScreens screens(size);
    if (!screens.data.available) GTEST_SKIP() << "no data set";
    for (const std::u16string code : {u"en", u"de"}) {
      SCOPED_TRACE(narrow(code));
      const DPtr<DString> path = (u"/dat/hlp_" + code).c_str();
      const auto paragraphs = tqm::gamelib::StringManager::readRequiredRecords(path + u".dat");
      // Only the help file's last record matters; any leading "_br " tokens are stripped before
      // its words are read.
      std::u16string last(DPtr<DString>(paragraphs[paragraphs->length - 1])->view());
      while (last.starts_with(u"_br ")) last.erase(0, 4);
      // Its first two words start its first line.
      const std::u16string start = last.substr(0, last.find(u' ', last.find(u' ') + 1) + 1);
      // The start above keeps the space after the second word, e.g. "Catch the capsules" gives
      // "Catch the ", so a line holding only the first word does not match.
      loadHelpPage(path);
      const auto& lines = PageStatics::s_pageLines;
      auto textOf = [&lines](int32_t row) {
        const DPtr<DString> line = lines[row];
        return line ? std::u16string(line->view()) : std::u16string();
      };
      // Walks back from the last line; row 0 is never accepted, so a match always has a line
      // before it to check.
      int32_t row = lines->length - 1;
      while (row > 0 && !textOf(row).starts_with(start)) --row;
      ASSERT_GT(row, 0) << narrow(start);
      // A null line reads as empty here too, since textOf turns it into an empty string.
      EXPECT_EQ(narrow(textOf(row - 1)), "");
      // Scrolls to the last full window, clamped at 0; 30 lines in 12 rows give a top of 18.
      PageStatics::s_pageTop = std::max(0, lines->length - PageStatics::s_pageRows);
      EXPECT_TRUE(screens.data.save("help_end_" + narrow(code), screens.paintPage()));
      screens.close();
    }
  }
}

TEST(PageScreensTest, TextPages) {
  for (ScreenSize size : kSizes) {
    SCOPED_TRACE(nameOf(size));
    PageScreens screens(size);
    if (!screens.data.available) GTEST_SKIP() << "no data set";
    RealDataScope& data = screens.data;

    loadHelpPage(u"/dat/hlp_en");
    // The help has to be longer than the window, else the drag below would have nothing to scroll.
    ASSERT_GT(PageStatics::s_pageLines->length, PageStatics::s_pageRows);
    EXPECT_TRUE(data.save("help", screens.paintPage()));
    // A drag upwards in the help text scrolls down one line per tick.
    Game::s_appState = STATE_HELP;
    const TextRect text = textRect();
    // Each tick puts the pointer in the middle of the text with its previous position 3 pixels
    // lower, an upward drag, together with the down flag; after s_pageRows ticks the top must have
    // moved off 0.
    for (int i = 0; i < PageStatics::s_pageRows; ++i) {
      ScreenCanvas::s_actionFlags = {};
      ScreenCanvas::s_actionFlags.down = true;
      ScreenCanvas::s_actionFlags.pointerDragged = true;
      ScreenCanvas::s_pointerX = text.x + text.width / 2;
      ScreenCanvas::s_pointerY = text.y + text.height / 2;
      ScreenCanvas::s_pointerPrevY = ScreenCanvas::s_pointerY + 3;
      updateTextPage();
    }
    EXPECT_GT(PageStatics::s_pageTop, 0);
    EXPECT_TRUE(data.save("help_scrolled", screens.paintPage()));
    screens.close();

    buildAboutPage();
    EXPECT_TRUE(data.save("about", screens.paintPage()));
    screens.close();

    // One score is added before the page is built; the table page then holds 10 lines.
    addHighScore(u"NEMO", 4200);
    EXPECT_FALSE(showHighScoresPage());
    EXPECT_EQ(PageStatics::s_pageLines->length, 10);
    EXPECT_TRUE(data.save("high_scores", screens.paintPage()));
    screens.close();

    // Fixed level, scores and counts, so every run saves the same level-result picture.
    Game::s_levelIndex = 2;
    Game::s_levelStartScore = 1200;
    Game::s_score = 3450;
    Game::s_levelWon = true;
    Game::s_highestGrid = 4;
    Game::s_cellsDestroyed = 87;
    buildLevelResultPage();
    EXPECT_TRUE(data.save("level_result", screens.paintPage()));
    screens.close();
  }
}

TEST(PageScreensTest, NameEntryAndKeyAssignment) {
  for (ScreenSize size : kSizes) {
    SCOPED_TRACE(nameOf(size));
    PageScreens screens(size);
    if (!screens.data.available) GTEST_SKIP() << "no data set";
    RealDataScope& data = screens.data;

    Game::s_pageTitle = data.text(u"STR_ENTER_NAME");
    layOutNameEntryKeyboard();  // as the loading lays it out
    Game::s_virtualKeyboard->name = u"NEMO";
    DPtr<DImage> screen = data.newScreen();
    paintNameEntry(new RecordingGraphics(screen));
    EXPECT_TRUE(data.save("name_entry", screen));

    // Keys come from the store through loadKeys, where the painting test uses resetToDefaults
    // instead.
    Game::s_customControls = new CustomControls(31);
    Game::s_customControls->init(u"ZelvarOndel");
    Game::s_customControls->loadKeys();
    screen = data.newScreen();
    DPtr<RecordingGraphics> g = new RecordingGraphics(screen);
    paintKeyConfigScreen(g);
    EXPECT_TRUE(data.save("key_assignment", screen));
    // Painting the key screen sets the page title, so it is checked only after the paint.
    EXPECT_TRUE(Game::s_pageTitle->equals(data.text(u"STR_CNTRLS")));

    // The second shot shows row 2, column 1 waiting for a key.
    Game::s_customControls->cursorRow = 2;
    Game::s_customControls->cursorColumn = 1;
    Game::s_customControls->capturing = true;
    screen = data.newScreen();
    paintKeyConfigScreen(new RecordingGraphics(screen));
    EXPECT_TRUE(data.save("key_assignment_capture", screen));
  }
}

TEST(PageScreensTest, InGamePanelAndLevelBox) {
  for (ScreenSize size : kSizes) {
    SCOPED_TRACE(nameOf(size));
    PageScreens screens(size);
    if (!screens.data.available) GTEST_SKIP() << "no data set";
    RealDataScope& data = screens.data;

    // The panel's slots of the size's class, as the loading sets them.
    const ResolutionFamily* family = findResolutionFamily(size.width, size.height);
    // The logical size is set before applyScreenLayout, which lays the panel out for it; both are
    // put back to 0 at the end, since the PageScreens destructor does not reset them.
    tqm::gamelib::GameLib::s_logicalWidth = family->logicalWidth;
    tqm::gamelib::GameLib::s_logicalHeight = family->logicalHeight;
    applyScreenLayout();
    // Staging the panel has to work and leave digit images, else the panel paint has no score
    // digits to draw.
    ASSERT_TRUE(test::stageHudScene(size.width, size.height));
    ASSERT_TRUE(PageStatics::s_digitImages);

    DPtr<DImage> screen = data.newScreen();
    DPtr<RecordingGraphics> g = new RecordingGraphics(screen);
    paintHudPanel(g);
    paintLevelInfo(g, Game::s_strTask0, 7);
    EXPECT_TRUE(data.save("in_game_panel", screen));
    // Releasing the panel images also clears the panel image itself, which the next line checks.
    releaseHudImages();
    EXPECT_FALSE(Game::s_panelImage);
    tqm::gamelib::GameLib::s_logicalWidth = 0;
    tqm::gamelib::GameLib::s_logicalHeight = 0;
  }
}

}  // namespace
}  // namespace zelvar
