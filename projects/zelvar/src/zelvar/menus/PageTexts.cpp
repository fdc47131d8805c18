#include "zelvar/menus/PageTexts.h"

#include "zelvar/menus/CustomControls.h"
#include "zelvar/menus/PageStatics.h"

namespace zelvar {

using tqm::gamelib::StringManager;

void readPageTexts(DPtr<StringManager> texts) {
  using S = PageStatics;
  S::s_strHelp = texts->getString(u"STR_HELP");
  S::s_strScore = texts->getString(u"STR_SCORE");
  S::s_strResult = texts->getString(u"STR_RESULT");
  S::s_strAbout = texts->getString(u"STR_ABOUT");
  S::s_strVersion = texts->getString(u"STR_VERSION");
  S::s_supportText = texts->getString(u"STR_SUPPORT");
  S::s_strDelete = texts->getString(u"STR_DELETE");
  S::s_strCancel = texts->getString(u"STR_CANCEL");
  S::s_strDefault = texts->getString(u"STR_DEFAULT");
  S::s_strCntrls = texts->getString(u"STR_CNTRLS");
  S::s_strTask0 = texts->getString(u"STR_TASK_0");
  S::s_strTask1 = texts->getString(u"STR_TASK_1");
  S::s_strCntrl = StringManager::split(texts->getString(u"STR_CNTRL"), u';');
  S::s_resultLabels = StringManager::split(texts->getString(u"STR_RESULTS"), u';');
  S::s_levelNames = StringManager::split(texts->getString(u"WORLD_NAME"), u';');
  if (S::s_customControls) S::s_customControls->takeTexts();
}

void readPageSettings(DPtr<StringManager> texts) {
  PageStatics::s_aboutInfo = StringManager::split(texts->getString(u"STR_ABOUT_INFO"), u';');
  PageStatics::s_redrawPagesAlways = texts->getInt(u"REDRAW_INFO", 1) == 1;
}

}  // namespace zelvar
