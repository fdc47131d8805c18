#pragma once
// The per-state steps of the application tick. A step reads the input of its screen, may move
// to another application state, and clears the input it leaves behind.
#include <cstdint>

#include "gamelib/ScreenCanvas.h"
#include "zelvar/application/Game.h"

namespace zelvar {

// Main-menu command positions in the full list, before the device drops any item.
enum MainMenuCommand : int32_t {
  kCommandNewGame,
  kCommandContinue,
  kCommandLanguage,
  kCommandOptions,
  kCommandHighScores,
  kCommandHelp,
  kCommandAbout,
  kCommandWebSite,
  kCommandExit,
};

// The command of a visible main-menu item: the inverse of the list filter.
int32_t mainMenuCommandOf(int32_t index);

// The input the current tick reads.
tqm::gamelib::ActionFlags& flags();

void mainMenuStep(Game& game);
void optionsStep();
void levelListStep();
void worldChoiceStep();

// Play starts with the player's keys; every other screen uses the default ones.
void selectPlayerKeys();

}  // namespace zelvar
