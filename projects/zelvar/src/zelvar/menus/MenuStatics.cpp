#include "zelvar/menus/MenuStatics.h"

#include "zelvar/menus/GameMenu.h"

namespace zelvar {

void releaseMenuScreenStatics() {
  using S = MenuStatics;
  S::s_mainMenu = nullptr;
  S::s_optionsMenu = nullptr;
  S::s_worldMenu = nullptr;
  S::s_levelMenuA = nullptr;
  S::s_levelMenuB = nullptr;
  S::s_packLevelMenus = nullptr;
  S::s_levelMenu = nullptr;
  S::s_buttonImages = nullptr;
  S::s_helpImages = nullptr;
  S::s_itemImages = nullptr;
  S::s_ledNoneFrames = nullptr;
  S::s_ledOffFrames = nullptr;
  S::s_ledOnFrames = nullptr;
  S::s_itemArrowFrames = nullptr;
  S::s_frameImages = nullptr;
  S::s_infoScrollImage = nullptr;
  S::s_infoScrollUpImage = nullptr;
  S::s_infoScrollDownImage = nullptr;
  S::s_infoScrollLeftImage = nullptr;
  S::s_infoScrollRightImage = nullptr;
  S::s_progressStepImage = nullptr;
  S::s_menuImagesLoaded = false;
  S::s_cornerImages = nullptr;
  S::s_borderStrips = nullptr;
  S::s_headerImage = nullptr;
  S::s_infoImage = nullptr;
  S::s_menuPack = nullptr;
  S::s_gamePack = nullptr;
  S::s_menuFocusY = 0;
  S::s_frameImageX = nullptr;
  S::s_frameImageY = nullptr;
  S::s_frameTileCount = 1;
  S::s_ledLowerY = 15;
  S::s_menuTextOffset = 11;
  S::s_volumeBarLift = 2;
  S::s_ledInset = 3;
  S::s_ledInnerInset = 14;
  S::s_ledMiddleGap = 8;
  S::s_lineGap = 1;
  S::s_strOk = nullptr;
  S::s_strExit = nullptr;
  S::s_strBack = nullptr;
  S::s_strYes = nullptr;
  S::s_strNo = nullptr;
  S::s_scrollUpActive = false;
  S::s_scrollDownActive = false;
  S::s_scrollThumbY = 0;
  S::s_reloadLanguage = nullptr;
}

}  // namespace zelvar
