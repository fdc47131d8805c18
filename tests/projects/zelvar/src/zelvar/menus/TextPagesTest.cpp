// The text pages: the help layout with pictures, scrolling that never cuts a picture, closing,
// and the level-result and about pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamelib/GameLib.h"
#include "gamelib/StringManager.h"
#include "projects/gamelib/gamelib/ShownText.h"
#include "projects/zelvar/src/zelvar/menus/PageFixture.h"
#include "zelvar/application/AppState.h"
#include "zelvar/menus/AboutPage.h"
#include "zelvar/menus/CustomControls.h"
#include "zelvar/menus/HelpPage.h"
#include "zelvar/menus/LevelResultPage.h"
#include "zelvar/menus/PageTexts.h"
#include "zelvar/menus/TextPage.h"
#include "support/Thrown.h"

namespace zelvar::test {
namespace {

using Lines = std::vector<std::u16string>;

// Lines as a help file stores them: a 16-bit big-endian byte count, then the UTF-8 bytes.
std::string helpFile(const std::vector<std::string>& lines) {
  // Each line becomes its size as two bytes, high byte first, followed by its bytes: "ONE" gives
  // 0x00 0x03 'O' 'N' 'E'.
  std::string out;
  for (const std::string& line : lines) {
    out += static_cast<char>(line.size() >> 8);
    out += static_cast<char>(line.size() & 0xFF);
    out += line;
  }
  return out;
}

void setPage(const Lines& lines, int32_t rows) {
  // startPage makes room for the lines with an empty title. The rows are then overridden so a few
  // lines are enough to scroll.
  startPage(static_cast<int32_t>(lines.size()), u"", false);
  for (size_t i = 0; i < lines.size(); ++i)
    PageStatics::s_pageLines[static_cast<int32_t>(i)] = text(lines[i]);
  PageStatics::s_pageRows = rows;
}

std::vector<std::u16string> trimmed(const DPtr<DObjectArrayOf<DString>>& list) {
  std::vector<std::u16string> out;
  // Compares lines without their leading and trailing spaces, so the checks do not depend on
  // padding.
  for (int32_t i = 0; i < list->length; ++i) out.push_back(units(list[i]->trim()));
  return out;
}

using TextPagesTest = PageFixture;

TEST_F(TextPagesTest, HelpLayoutWrapsWordsAndGivesPicturesTheirOwnLines) {
  Game::s_frameMetrics[2] = 50;  // eight glyphs
  setHelpImages({20, -1});       // picture 0 two lines high, picture 1 missing
  Game::s_strHelp = u"HELP";
  folder.writeFile("dat/hlp_xx.dat",
                   helpFile({"ONE TWO THREE FOUR", "", "_img_c_0 END",
                             "BIGWORDHERE X _img_l_1 _img_l_9 _img_l_z Y"}));
  // Tokens without a picture are dropped, so the words around them stay on one line.
  Game::s_appState = STATE_HELP;
  loadHelpPage(u"/dat/hlp_xx");
  // Picture 0 takes its own line plus "_img+" continuation lines, and END starts a new line after
  // it. Picture 1 is missing, and 9 and z name no picture, so their tokens vanish and "X Y " stays
  // on one line.
  const Lines expected = {u"ONE TWO ", u"THREE ", u"FOUR ", u" ", u"", u"", u"_img_c_0",
                          u"_img+", u"_img+", u"END ", u"", u"BIGWORDHERE ", u"X Y ",
                          u" ", u"", u"", u""};
  EXPECT_EQ(unitsOf(PageStatics::s_pageLines), expected);
  // With no line gap, the page has one row per font height of the text area.
  EXPECT_EQ(PageStatics::s_pageRows, kTextHeight / kFontHeight);
  EXPECT_EQ(units(Game::s_pageTitle), u"HELP");
  EXPECT_EQ(Game::s_appState, STATE_HELP);
  EXPECT_FALSE(Game::s_loadingImages);
  // A finished load leaves image loading off and the load step at 100.
  EXPECT_EQ(Game::s_loadStep, 100);
}

// A help file the data lacks, one with a record that does not decode, or one whose last record
// runs past its end (as random bytes do), is damaged data: the load fails naming it and gives
// the state back.
TEST_F(TextPagesTest, AHelpFileMissingOrUndecodableFailsNamingIt) {
  // The second record says it holds 3 bytes, but its last byte starts a UTF-8 sequence that
  // nothing completes.
  folder.writeFile("dat/hlp_cut.dat", helpFile({"ONE"}) + std::string("\x00\x03" "A \xC3", 5));
  // The second record claims 0x07D0 = 2000 bytes, but only two follow.
  folder.writeFile("dat/hlp_long.dat", helpFile({"ONE"}) + std::string("\x07\xD0" "AB", 4));
  // hlp_none is never written, so it tests the missing file.
  for (const std::string name : {"hlp_none", "hlp_cut", "hlp_long"}) {
    Game::s_appState = STATE_HELP;
    // Cleared before each case, so the check sees only this load's entry.
    tqm::gamelib::GameLib::s_damagedEntry = nullptr;
    const std::string path = "/dat/" + name;
    EXPECT_NE(raised([&] { loadHelpPage(new DString(path.c_str())); }), 0) << name;
    // The entry is named without its leading slash and with ".dat" added.
    EXPECT_EQ(tqm::gamelib::text(tqm::gamelib::GameLib::s_damagedEntry), "dat/" + name + ".dat");
    EXPECT_EQ(Game::s_appState, STATE_HELP);
    EXPECT_FALSE(Game::s_loadingImages);
  }
}

TEST_F(TextPagesTest, TheRowPitchIncludesTheLineGap) {
  MenuStatics::s_lineGap = 5;
  // Rows are counted by pitch, which is font height plus gap; a level-result page built afterwards
  // uses the same count.
  EXPECT_EQ(textPageRows(), kTextHeight / (kFontHeight + 5));
  Game::s_strResult = u"RESULT";
  buildLevelResultPage();
  EXPECT_EQ(PageStatics::s_pageRows, kTextHeight / (kFontHeight + 5));
}

TEST_F(TextPagesTest, ScrollingNeverLeavesAPictureCutByTheWindowsLowerEdge) {
  setPage({u"A", u"B", u"_img_l_0", u"_img+", u"_img+", u"C", u"D", u"E"}, 3);
  struct Step {
    bool down;
    int32_t top;
  };
  const Step steps[] = {{true, 2}, {true, 3}, {true, 4}, {true, 5}, {true, 5},
                        {false, 4}, {false, 3}, {false, 2}, {false, 0}, {false, 0}};
  for (const Step& step : steps) {
    // Flags are cleared at each step, so only this step's key is held.
    ScreenCanvas::s_actionFlags = {};
    (step.down ? ScreenCanvas::s_actionFlags.down : ScreenCanvas::s_actionFlags.up) = true;
    PageStatics::s_pageDirty = false;
    // False means the page stays open; a closing key makes it true.
    EXPECT_FALSE(updateTextPage());
    EXPECT_EQ(PageStatics::s_pageTop, step.top);
    EXPECT_TRUE(PageStatics::s_pageDirty);
    // Only the mark for the direction just scrolled is lit.
    EXPECT_EQ(MenuStatics::s_scrollDownActive, step.down);
    EXPECT_EQ(MenuStatics::s_scrollUpActive, !step.down);
  }
}

TEST_F(TextPagesTest, ThePointerScrollsTheHelpTextByItsUpperOrLowerHalf) {
  struct Case {
    int32_t state;
    int32_t x, y;
    int32_t top;
  };
  // Taps above the middle line scroll up one line and taps below it scroll down one. The middle
  // line itself does neither, the bottom edge still counts, and x == kTextX lies outside the text.
  const int32_t middle = kTextY + kTextHeight / 2;
  const Case cases[] = {
      {STATE_HELP, kTextX + 1, kTextY, 1},                  // upper half
      {STATE_HELP, kTextX + 1, middle, 2},                  // the middle line: neither
      {STATE_HELP, kTextX + 1, middle + 1, 3},              // lower half
      {STATE_HELP, kTextX + 1, kTextY + kTextHeight, 3},    // its bottom edge
      {STATE_HELP, kTextX, middle + 1, 2},                  // on the left edge: outside
      {STATE_ABOUT, kTextX + 1, middle + 1, 2},             // only the help page
  };
  for (const Case& c : cases) {
    // Each case starts with 10 lines, 3 rows and top 2, so a step either way shows in the top
    // value.
    setPage(Lines(10, u"A"), 3);
    PageStatics::s_pageTop = 2;
    Game::s_appState = c.state;
    ScreenCanvas::s_actionFlags = {};
    ScreenCanvas::s_actionFlags.pointerPressed = true;
    ScreenCanvas::s_pointerX = c.x;
    ScreenCanvas::s_pointerY = c.y;
    updateTextPage();
    EXPECT_EQ(PageStatics::s_pageTop, c.top) << c.state << " " << c.x << "," << c.y;
  }
}

// While the stylus is down only a drag in the help text scrolls; with the stylus up the keys
// scroll every page, so that a player with keys alone reads to the end.
TEST_F(TextPagesTest, OnATouchScreenADragInTheHelpTextOrAKeyScrolls) {
  TouchScope touch(true);
  struct Case {
    int32_t state;
    bool pressed;
    bool dragged;
    int32_t moved;  // pointer y minus the previous pointer y
    bool downKey;
    int32_t top;
  };
  // A drag of 2 pixels down scrolls up and one of 2 pixels up scrolls down. A drag of 1 pixel does
  // nothing, and a held key does nothing while the stylus is down. A drag on the about page does
  // nothing. With the stylus up, the down key scrolls the help, about and high-score pages alike.
  const Case cases[] = {
      {STATE_HELP, true, true, 2, false, 1},    {STATE_HELP, true, true, -2, false, 3},
      {STATE_HELP, true, true, 1, false, 2},    {STATE_HELP, true, true, 1, true, 2},
      {STATE_HELP, true, false, 0, true, 2},    {STATE_ABOUT, true, true, -5, false, 2},
      {STATE_HELP, false, false, 0, true, 3},   {STATE_ABOUT, false, false, 0, true, 3},
      {STATE_HIGH_SCORES, false, false, 0, true, 3},
  };
  for (const Case& c : cases) {
    setPage(Lines(10, u"A"), 3);
    PageStatics::s_pageTop = 2;
    Game::s_appState = c.state;
    ScreenCanvas::s_actionFlags = {};
    ScreenCanvas::s_actionFlags.pointerPressed = c.pressed;
    ScreenCanvas::s_actionFlags.pointerDragged = c.dragged;
    ScreenCanvas::s_actionFlags.down = c.downKey;
    ScreenCanvas::s_pointerX = kTextX + 10;
    ScreenCanvas::s_pointerY = kTextY + 100;
    // Sets the previous y so that pointer y minus it equals moved.
    ScreenCanvas::s_pointerPrevY = kTextY + 100 - c.moved;
    updateTextPage();
    EXPECT_EQ(PageStatics::s_pageTop, c.top)
        << c.state << " pressed " << c.pressed << " dragged " << c.dragged << " moved " << c.moved;
  }
}

TEST_F(TextPagesTest, FireAndTheLeftSoftKeyCloseAPageTheRightSoftKeyDoesNot) {
  using Flag = bool tqm::gamelib::ActionFlags::*;
  struct Case {
    Flag flag;
    bool closes;
  };
  using tqm::gamelib::ActionFlags;
  for (const Case& c : {Case{&ActionFlags::fire, true}, Case{&ActionFlags::leftSoft, true},
                        Case{&ActionFlags::rightSoft, false}}) {
    setPage({u"A", u"B", u"C", u"D"}, 2);
    PageStatics::s_pageTop = 1;
    ScreenCanvas::s_actionFlags = {};
    ScreenCanvas::s_actionFlags.*c.flag = true;
    // A closing key releases the page lines and resets the top to 0; the right soft key leaves
    // them as they were.
    EXPECT_EQ(updateTextPage(), c.closes);
    EXPECT_EQ(PageStatics::s_pageLines == nullptr, c.closes);
    EXPECT_EQ(PageStatics::s_pageTop, c.closes ? 0 : 1);
  }
}

TEST_F(TextPagesTest, TheResultPageShowsTheGridValueItAwards) {
  PageStatics::s_resultLabels =
      tqm::gamelib::StringManager::split(u"SCORE;POINTS;GRIDS;BONUS;TOTAL;STATS;CELLS;GRIDS;WON", u';');
  PageStatics::s_levelNames = tqm::gamelib::StringManager::split(u"REEF;DEEP", u';');
  Game::s_strYes = u"YES";
  Game::s_strNo = u"NO";
  struct Case {
    bool won;
    bool cleared;
    int32_t deepestGrid;
    int32_t grids;
    int32_t bonus;
  };
  // The bonus is 5000 for a cleared level plus 250 for a win: 5250, 250, 5000 and 0. The page's
  // total is the 700 gained this level (1700 - 1000) plus the bonus plus the grids value. In the
  // first case that is 700 + 5250 + 4 = 5954.
  const Case cases[] = {{true, true, 3, 4, 5250}, {true, false, 0, 1, 250},
                        {false, true, 2, 2, 5000}, {false, false, 0, 0, 0}};
  for (const Case& c : cases) {
    Game::s_levelIndex = 1;
    Game::s_levelStartScore = 1000;
    Game::s_score = 1700;
    Game::s_cellsDestroyed = 42;
    Game::s_levelWon = c.won;
    Game::s_highestGrid = c.deepestGrid;
    // A level is clear when no destroyable cell is left: a cell of kind 2 keeps it from that.
    Game::s_gridCount = 1;
    // A null grid array counts as cleared. Otherwise one 6 x 10 grid holds a single kind-2 cell.
    Game::s_grids = c.cleared ? nullptr : new tqm::lang::DintArray3d(1, 6, 10);
    if (!c.cleared) Game::s_grids[0][3][4] = 2;
    buildLevelResultPage();
    const std::vector<std::u16string> values = unitsOf(PageStatics::s_pageValues);
    const std::vector<std::u16string> lines = trimmed(PageStatics::s_pageLines);
    ASSERT_EQ(values.size(), 16u);
    // Level index 1 picks the second name.
    EXPECT_EQ(lines[0], u"DEEP");
    EXPECT_EQ(lines[2], u"SCORE:");
    EXPECT_EQ(values[4], u"700");
    EXPECT_EQ(values[5], std::u16string(units(DPtr<DString>(u"") + c.grids)));
    EXPECT_EQ(values[6], std::u16string(units(DPtr<DString>(u"") + c.bonus)));
    EXPECT_EQ(values[8], std::u16string(units(DPtr<DString>(u"") + (700 + c.bonus + c.grids))));
    EXPECT_EQ(values[12], u"42");
    // The grids value appears twice on the page, once in the score part and once in the stats
    // part.
    EXPECT_EQ(values[13], values[5]);
    EXPECT_EQ(values[14], c.won ? u"YES" : u"NO");
    // The bonus and grids value are added to the score itself, and the level-start score catches
    // up with it.
    EXPECT_EQ(Game::s_score, 1700 + c.bonus + c.grids);
    EXPECT_EQ(Game::s_levelStartScore, Game::s_score);
    EXPECT_TRUE(PageStatics::s_pageTwoColumns);
  }
}

TEST_F(TextPagesTest, MissingLevelNamesAndLabelsReadAsEmpty) {
  PageStatics::s_levelNames = tqm::gamelib::StringManager::split(u"REEF", u';');
  PageStatics::s_resultLabels = tqm::gamelib::StringManager::split(u"SCORE", u';');
  Game::s_levelIndex = 5;
  buildLevelResultPage();
  const std::vector<std::u16string> lines = trimmed(PageStatics::s_pageLines);
  EXPECT_EQ(lines[0], u"");
  EXPECT_EQ(lines[2], u"SCORE:");
  EXPECT_EQ(lines[4], u"");
  EXPECT_EQ(lines[10], u":");
}

TEST_F(TextPagesTest, TheAboutPageHoldsEveryEntryBelowTheLogo) {
  Game::s_strVersion = u"VERSION";
  PageStatics::s_supportText = u"HELP@EXAMPLE.ORG";
  PageStatics::s_aboutInfo =
      tqm::gamelib::StringManager::split(u"AN OPEN DATA SET;MADE FOR FUN;THANKS", u';');
  struct Case {
    int32_t screenHeight;
    int32_t logoHeight;
    int32_t top;  // the logo's line
  };
  // 20 rows: 19 for the page. A 130-pixel logo takes 14 lines, which on a tall screen would
  // put the logo one line above the page. A 40-pixel logo centred at line 6 would push the
  // last entry off the page: it moves up a line instead.
  // Without a logo picture the logo takes one line.
  const Case cases[] = {{320, 20, 7}, {480, 20, 5}, {480, 130, 0}, {320, 40, 5}, {320, -1, 8}};
  // One row less than the text area holds is left for the page.
  const int32_t rows = kTextHeight / kFontHeight - 1;
  for (const Case& c : cases) {
    ScreenCanvas::s_screenHeight = c.screenHeight;
    setHelpImages({c.logoHeight});
    buildAboutPage();
    const int32_t logoLines = c.logoHeight / kFontHeight + 1;
    EXPECT_EQ(PageStatics::s_pageRows, rows);
    const std::vector<std::u16string> lines = trimmed(PageStatics::s_pageLines);
    // The version, the support text and three entries two lines apart need 8 lines below the logo.
    ASSERT_GE(lines.size(), static_cast<size_t>(c.top + logoLines + 8)) << c.screenHeight;
    EXPECT_EQ(lines[c.top], u"_img_c_0");
    for (int32_t i = c.top + 1; i < c.top + logoLines; ++i) EXPECT_EQ(lines[i], u"_img+");
    const int32_t v = c.top + logoLines;
    EXPECT_EQ(lines[v], u"VERSION v1.4.3");
    EXPECT_EQ(lines[v + 1], u"HELP@EXAMPLE.ORG");
    EXPECT_EQ(lines[v + 3], u"AN OPEN DATA SET");
    EXPECT_EQ(lines[v + 5], u"MADE FOR FUN");
    EXPECT_EQ(lines[v + 7], u"THANKS");
    // A page whose lines fit its rows cannot scroll.
    if (logoLines + 10 <= rows) {
      // If the logo and the ten lines under it fit, the page is no longer than its rows.
      EXPECT_LE(lines.size(), static_cast<size_t>(rows)) << c.screenHeight << " " << c.logoHeight;
    }
  }
}

TEST_F(TextPagesTest, TheSupportTextBreaksAfterItsAtSignOnlyWhenTooWide) {
  Game::s_strVersion = u"V";
  struct Case {
    int32_t width;
    const char16_t* support;
    Lines expected;  // the lines after the version
  };
  // At 170 the support text fits and is followed by an empty line. At 90 it breaks right after the
  // @ sign. Text without an @ sign stays whole even at 60.
  const Case cases[] = {
      {170, u"HELP@EXAMPLE.ORG", {u"HELP@EXAMPLE.ORG", u""}},
      {90, u"HELP@EXAMPLE.ORG", {u"HELP@", u"EXAMPLE.ORG"}},
      {60, u"HELPEXAMPLEORG", {u"HELPEXAMPLEORG", u""}},
  };
  for (const Case& c : cases) {
    Game::s_frameMetrics[2] = c.width;
    PageStatics::s_supportText = text(c.support);
    buildAboutPage();
    const std::vector<std::u16string> lines = trimmed(PageStatics::s_pageLines);
    size_t v = 0;
    while (v < lines.size() && !lines[v].starts_with(u"V ")) ++v;
    ASSERT_LT(v + 2, lines.size()) << c.width;
    EXPECT_EQ((Lines{lines[v + 1], lines[v + 2]}), c.expected) << c.width;
  }
}

TEST_F(TextPagesTest, TheLanguageTextsReachThePagesAndTheKeyScreen) {
  // The language table uses the same size-prefixed records as the help files.
  folder.writeFile("dat/cfg_xx.dat",
                   helpFile({"STR_SUPPORT=HILFE@EXAMPLE.ORG", "STR_CNTRL=HOCH;RUNTER;LINKS;RECHTS;FEUER",
                             "STR_RESULTS=A;B", "WORLD_NAME=RIFF;TIEFE", "STR_DEFAULT=STANDARD",
                             "STR_ABOUT_INFO=EINS;ZWEI", "REDRAW_INFO=0"}));
  DPtr<tqm::gamelib::StringManager> texts = tqm::gamelib::StringManager::createAndLoad(
      u"/dat/cfg_xx.dat", tqm::gamelib::StringManager::kModeUtfRecords, false);
  Game::s_customControls = new CustomControls(31);
  readPageTexts(texts);
  EXPECT_EQ(units(PageStatics::s_supportText), u"HILFE@EXAMPLE.ORG");
  EXPECT_EQ(unitsOf(PageStatics::s_levelNames), (Lines{u"RIFF", u"TIEFE"}));
  EXPECT_EQ(unitsOf(PageStatics::s_resultLabels), (Lines{u"A", u"B"}));
  EXPECT_EQ(Game::s_customControls->actionNames, Game::s_strCntrl);
  EXPECT_EQ(units(Game::s_customControls->defaultText), u"STANDARD");
  EXPECT_EQ(unitsOf(PageStatics::s_aboutInfo), (Lines{u"EINS", u"ZWEI"}));
  // readPageTexts leaves the redraw setting as it was, despite REDRAW_INFO=0; only
  // readPageSettings applies it.
  EXPECT_TRUE(PageStatics::s_redrawPagesAlways) << "a setting read at start-up only";
  readPageSettings(texts);
  EXPECT_FALSE(PageStatics::s_redrawPagesAlways);
}

}  // namespace
}  // namespace zelvar::test
