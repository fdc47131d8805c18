// The main menu's part in a pause during play: it comes up with "continue" selected.
#include "zelvar/application/Game.h"
#include "zelvar/menus/GameMenu.h"

namespace zelvar {

namespace {

constexpr int32_t kContinueItem = 1;

}  // namespace

void Game::selectContinueInMainMenu() {
  GameMenu* menu = Game::s_mainMenu.get();
  if (!menu || menu->itemCount() <= kContinueItem) return;
  menu->update();
  menu->select(kContinueItem);
}

}  // namespace zelvar
