// The screen object itself. It belongs to the application library with the other virtuals:
// constructing a Game needs its vtable, which comes with load().
#include "zelvar/application/Game.h"

#include "zelvar/application/AppState.h"

namespace zelvar {

namespace {


}  // namespace

Game::Game() {
  s_instance = this;
  s_appState = STATE_BOOT;
}

void Game::interrupt() {
  s_bubblesVisible = true;
  m_newGameAnswer = -1;
  if (s_appState != STATE_PLAYING) return;
  selectContinueInMainMenu();
  s_soundManager->pause(kPlaySoundType, false);
  s_backgroundAnimOn = true;
  s_restartMenuMusic = true;
  s_appState = STATE_MAIN_MENU;
}

}  // namespace zelvar
