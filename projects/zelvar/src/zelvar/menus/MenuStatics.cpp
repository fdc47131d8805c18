/*
 * Defines Game's menu statics and resets the menu-screen state to its start.
 * releaseMenuScreenStatics drops the menus and the menu images and returns the layout values to
 * fixed defaults. It also clears the scroll state, the store notices and the store texts. Before
 * menus are drawn again, setMenuLayoutTables and layoutMenuScreens must set these values from a
 * layout class.
 */
#include "zelvar/menus/MenuStatics.h"

#include "zelvar/menus/GameMenu.h"
#include "zelvar/menus/StoreClose.h"
#include "zelvar/menus/StoreTexts.h"

namespace zelvar {

// Game's statics of the menus' own types, defined where those are complete.
DPtr<GameMenu> Game::s_mainMenu;
DPtr<GameMenu> Game::s_optionsMenu;
DPtr<GameMenu> Game::s_worldMenu;
DPtr<GameMenu> Game::s_levelMenuA;
DPtr<GameMenu> Game::s_levelMenuB;
DPtr<DObjectArrayOf<GameMenu>> Game::s_packLevelMenus;
DPtr<GameMenu> Game::s_levelMenu;

void releaseMenuScreenStatics() {
  using S = MenuStatics;
  Game::s_mainMenu = nullptr;
  Game::s_optionsMenu = nullptr;
  Game::s_worldMenu = nullptr;
  Game::s_levelMenuA = nullptr;
  Game::s_levelMenuB = nullptr;
  Game::s_packLevelMenus = nullptr;
  Game::s_levelMenu = nullptr;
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
  S::s_borderStrips = nullptr;
  S::s_menuFocusY = 0;
  S::s_menuFocusLift = 0;
  S::s_frameImageX = nullptr;
  S::s_frameImageY = nullptr;
  // Back to 1, because tilesCovering only counts up from the value already held.
  S::s_frameTileCount = 1;
  // These numbers hold until setMenuLayoutTables, or layoutMenuScreens for s_ledLowerY, sets them
  // from a layout class.
  S::s_ledLowerY = 15;
  S::s_menuTextOffset = 11;
  S::s_ledInset = 3;
  S::s_ledInnerInset = 14;
  S::s_ledMiddleGap = 8;
  S::s_lineGap = 1;
  S::s_scrollUpActive = false;
  S::s_scrollDownActive = false;
  S::s_scrollThumbY = 0;
  // The scroll state and the pending language reload are cleared along with the images.
  S::s_reloadLanguage = nullptr;
  // The store notices and store texts are dropped together with the menu screens.
  StoreNotices::clear();
  forgetStoreTexts();
}

}  // namespace zelvar
