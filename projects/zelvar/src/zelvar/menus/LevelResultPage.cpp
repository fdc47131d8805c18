/*
 * Builds the result page as label/value rows in PageStatics::s_pageLines and s_pageValues, then
 * awards the bonus and the grid count to the score. showLevelResultPage builds it only while
 * s_pageLines is null, so the award happens once per page. Each tick after that is left to
 * updateTextPage.
 */
#include "zelvar/menus/LevelResultPage.h"

#include <cstdint>

#include "zelvar/application/Game.h"
#include "zelvar/gameplay/Cells.h"
#include "zelvar/menus/PageStatics.h"
#include "zelvar/menus/ScreenFrame.h"
#include "zelvar/menus/TextPage.h"

namespace zelvar {

namespace {

DPtr<DString> label(int32_t index) { return listEntry(PageStatics::s_resultLabels, index); }

// Section headings are the label indented by two spaces with a colon after it.
DPtr<DString> heading(int32_t index) { return u"  " + label(index) + u":"; }

DPtr<DString> number(int32_t value) { return DPtr<DString>(u"") + value; }

void setRow(int32_t line, DPtr<DString> left, DPtr<DString> right) {
  PageStatics::s_pageLines[line] = left;
  PageStatics::s_pageValues[line] = right;
}

}  // namespace

void buildLevelResultPage() {
  const bool won = Game::s_levelWon;
  const bool cleared = isLevelCleared();
  const int32_t points = Game::s_score - Game::s_levelStartScore;
  // The highest grid reached, plus one more when the level was won.
  const int32_t grids = (won ? 1 : 0) + Game::s_highestGrid;
  const int32_t bonus = (cleared ? kClearedBonus : 0) + (won ? kWonBonus : 0);

  // Rows 1, 3, 7, 9, 11 and 15 are not set here.
  startPage(kResultPageLines, u"", true);
  DPtr<DString> name = listEntry(PageStatics::s_levelNames, Game::s_levelIndex);
  setRow(0, padCentred(textRect().width, name, u' '), u"");
  setRow(2, heading(0), u"");
  setRow(4, label(1), number(points));
  // The grid value as it is awarded, the same as in the total.
  setRow(5, label(2), number(grids));
  setRow(6, label(3), number(bonus));
  // The total adds all three: 1200 points, cleared and won (5250) and 3 grids make 6453.
  setRow(8, label(4), number(points + bonus + grids));
  setRow(10, heading(5), u"");
  setRow(12, label(6), number(Game::s_cellsDestroyed));
  setRow(13, label(7), number(grids));
  setRow(14, label(8), won ? Game::s_strYes : Game::s_strNo);

  // The level's points are in the score already; only the bonus and the grids are added. The start
  // score then moves up so the next level counts its points from here.
  Game::s_score += bonus + grids;
  Game::s_levelStartScore = Game::s_score;
  Game::s_pageTitle = Game::s_strResult;
  // Computed after the rows are filled.
  PageStatics::s_pageRows = textPageRows();
}

bool showLevelResultPage() {
  // Null until the first tick builds the page.
  if (!PageStatics::s_pageLines) buildLevelResultPage();
  return updateTextPage();
}

}  // namespace zelvar
