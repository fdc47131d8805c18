/*
 * Copies the texts that the pages, results and key screen need from the current language table
 * into Game's and PageStatics' statics. The list texts are split at ';' into arrays. A separate
 * function reads the page redraw setting.
 */
#include "zelvar/menus/PageTexts.h"

#include "zelvar/application/Game.h"
#include "zelvar/menus/CustomControls.h"
#include "zelvar/menus/PageStatics.h"

namespace zelvar {

using tqm::gamelib::StringManager;

void readPageTexts(DPtr<StringManager> texts) {
  using S = PageStatics;
  Game::s_strHelp = texts->getString(u"STR_HELP");
  Game::s_strScore = texts->getString(u"STR_SCORE");
  Game::s_strResult = texts->getString(u"STR_RESULT");
  Game::s_strAbout = texts->getString(u"STR_ABOUT");
  Game::s_strVersion = texts->getString(u"STR_VERSION");
  S::s_supportText = texts->getString(u"STR_SUPPORT");
  Game::s_strDelete = texts->getString(u"STR_DELETE");
  Game::s_strCancel = texts->getString(u"STR_CANCEL");
  Game::s_strDefault = texts->getString(u"STR_DEFAULT");
  Game::s_strCntrls = texts->getString(u"STR_CNTRLS");
  Game::s_strTask0 = texts->getString(u"STR_TASK_0");
  Game::s_strTask1 = texts->getString(u"STR_TASK_1");
  Game::s_strCntrl = StringManager::split(texts->getString(u"STR_CNTRL"), u';');
  S::s_resultLabels = StringManager::split(texts->getString(u"STR_RESULTS"), u';');
  S::s_levelNames = StringManager::split(texts->getString(u"WORLD_NAME"), u';');
  S::s_aboutInfo = StringManager::split(texts->getString(u"STR_ABOUT_INFO"), u';');
  // Runs last so that the key screen takes the texts just read. While no key assignment exists,
  // nothing is updated.
  if (Game::s_customControls) Game::s_customControls->takeTexts();
}

void readPageSettings(DPtr<StringManager> texts) {
  // 1 is the fallback value passed to getInt. Any other value turns s_redrawPagesAlways off, and
  // then a page repaints only when it is marked dirty.
  PageStatics::s_redrawPagesAlways = texts->getInt(u"REDRAW_INFO", 1) == 1;
}

}  // namespace zelvar
