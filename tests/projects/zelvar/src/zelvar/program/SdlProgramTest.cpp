#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "gamelib/GameLib.h"
#include "projects/zelvar/src/zelvar/program/ChildRun.h"
#include "support/TempProgramFolder.h"
#include "zelvar/application/AppState.h"
#include "zelvar/application/Game.h"

namespace game_test {
namespace {

// A press and release in the SDL window, as the desktop keyboard makes them.
void pushKey(SDL_Keycode key) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
  }
}

Action pressUntil(std::string name, SDL_Keycode key, std::function<bool()> done) {
  auto count = std::make_shared<int>(0);
  return {std::move(name), std::move(done), [count, key] {
            if ((*count)++ % 8 == 0) pushKey(key);
          }};
}

int32_t appState() { return zelvar::Game::s_appState; }

// The program in SDL's dummy window on the real clock: Enter through the language, the start
// message and the sound prompt to the main menu, Escape twice to the exit prompt, Enter to leave.
TEST(SdlProgramTest, StartsReachesTheMainMenuTakesKeysAndEndsCleanly) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  TempProgramFolder folder;
  std::filesystem::copy_file(GAME_DATA, folder.path() / "game.dat");
  PendingRun pending = startInChildUnderSdl(DeviceProfile{}, folder.path(), 2000, [](Script& script, RunFacts&) {
    script
        .then(pressUntil("main menu", SDLK_RETURN, [] { return appState() == zelvar::STATE_MAIN_MENU; }))
        .then(pressUntil("exit asked", SDLK_ESCAPE,
                         [] { return appState() == zelvar::STATE_CONFIRM_EXIT; }))
        .then(pressUntil("exit confirmed", SDLK_RETURN,
                         [] { return appState() == zelvar::STATE_EXITING; }))
        .then({"program ended", [] { return false; }, nullptr});
  });
  RunResult run = finish(pending);
  ASSERT_TRUE(run.childExited) << "the program returned from its entry";
  EXPECT_TRUE(run.reachedStage("main menu"));
  EXPECT_TRUE(run.reachedStage("exit confirmed"));
  ASSERT_FALSE(run.trace.empty());
  EXPECT_EQ(run.trace.back().appState, zelvar::STATE_EXITING) << "the game ended the run itself";
}

}  // namespace
}  // namespace game_test
