/*
 * Decides which image set the current state needs and swaps between the menu set and the play set.
 * A paint or a tick calls requestMissingImageSet, which raises a flag; a later tick calls
 * switchRequestedImageSet, which acts on at most one flag per call.
 */
#include "zelvar/application/ImageSets.h"

#include "gamelib/GameLib.h"
#include "zelvar/application/AppState.h"
#include "zelvar/application/Game.h"
#include "zelvar/gameplay/GameState.h"
#include "zelvar/gameplay/PlayImages.h"
#include "zelvar/gameplay/PlayLayout.h"
#include "zelvar/menus/MenuImages.h"

namespace zelvar {

namespace {

// The menu screens, and the two prompts that play opens over the screen frame and soft keys.
bool usesMenuImages(int32_t state) {
  switch (state) {
    case STATE_HELP:
    case STATE_HIGH_SCORES:
    case STATE_MAIN_MENU:
    case STATE_OPTIONS:
    case STATE_LEVEL_SELECT:
    case STATE_NAME_ENTRY:
    case STATE_LEVEL_RESULT:
    case STATE_ABOUT:
    case STATE_CONFIRM_EXIT:
    case STATE_WORLD_SELECT:
    case STATE_CONFIRM_RESTART: return true;
    default: return false;
  }
}

using tqm::gamelib::now;

}  // namespace

// The menu set is checked first. A play state on its way to the menu needs no play set, because
// paintPlay draws nothing in that state.
bool requestMissingImageSet() {
  if (usesMenuImages(Game::s_appState) && !Game::s_menuImagesLoaded) {
    Game::s_needMenuImages = true;
    return true;
  }
  if (Game::s_appState == STATE_PLAYING && Game::s_gameState != GS_TO_MENU &&
      !Game::s_playImagesLoaded) {
    Game::s_needPlayImages = true;
    return true;
  }
  return false;
}

bool switchRequestedImageSet() {
  // When both flags are set, the menu swap runs and the play request waits for the next call.
  if (Game::s_needMenuImages) {
    if (!Game::s_keepImageSets) releaseGameImages();
    loadMenuImages();
    Game::s_lostTime = now();
    Game::s_needMenuImages = false;
    return true;
  }
  if (Game::s_needPlayImages) {
    if (!Game::s_keepImageSets) releaseMenuStatics();
    if (!Game::s_playLayoutDone)
      layoutPlayScreen(false);
    else
      loadPlayImages();
    Game::s_lostTime = now();
    Game::s_needPlayImages = false;
    return true;
  }
  return false;
}

}  // namespace zelvar
