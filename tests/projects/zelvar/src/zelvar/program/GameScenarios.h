#pragma once
// The scripted games: a first run from a fresh program folder through a whole game, and a
// second run that only looks at what the first one stored. Both read the game's state to
// decide their next input, as a player reads the screen.
#include <cstdint>
#include <string>

#include "projects/zelvar/src/zelvar/program/ScriptedRun.h"

namespace zelvar {
class GameMenu;
}

namespace game_test {

// What a run found, beside its trace.
struct RunFacts {
  std::vector<std::string> lines;
  void add(const std::string& key, const std::string& value) { lines.push_back(key + "=" + value); }
};

// Presses `key` every few steps until `done` holds.
Action pressUntil(std::string name, UINT key, std::function<bool()> done);
// Moves the selection of the page to `index` and chooses it, once the page has settled, until
// `done` holds.
Action choose(std::string name, std::function<zelvar::GameMenu*()> page,
              std::function<int32_t()> index, std::function<bool()> done);

// The main menu's row of a command of the application's main-menu list; -1 when not shown.
int32_t visibleMainMenuItem(int32_t command);

// Pictures of the main menu and of play go to `framesPrefix` + "menu.png" / "play.png" when the
// prefix is not empty.
void addFirstGame(Script& script, RunFacts& facts, const std::string& framesPrefix);
void addSecondGame(Script& script, RunFacts& facts);
// A first or a later start through the sound prompt, answered "yes", to the main menu and the
// exit; notes the effects and music volumes the game then holds.
void addSoundOnAndExit(Script& script, RunFacts& facts);

}  // namespace game_test
