#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gamelib/GameLib.h"
#include "projects/zelvar/src/zelvar/program/ChildRun.h"
#include "support/EnvironmentScope.h"
#include "support/Narrow.h"
#include "support/TempProgramFolder.h"
#include "gamelib/ScreenCanvas.h"
#include "zelvar/application/AppState.h"
#include "zelvar/application/AppSteps.h"
#include "zelvar/application/Game.h"
#include "zelvar/menus/GameMenu.h"
#include "zelvar/menus/MenuStatics.h"
#include "support/SdlEvents.h"
#include "support/XServer.h"

namespace game_test {
namespace sdl_program_test {

// A press and release in the SDL window, as the desktop keyboard makes them.
void pushKey(SDL_Keycode key) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) pushSdlKey(type, key);
}

// A click as quick as a script makes it, down and up in one step, in the middle of a main-menu
// row; the window shows the screen at the largest whole scale the desktop has room for.
void clickMainMenuRow(int32_t row) {
  using M = zelvar::MenuStatics;
  using tqm::gamelib::ScreenCanvas;
  SDL_DisplayMode desktop;
  SDL_GetDesktopDisplayMode(0, &desktop);
  const int scale = std::max(1, std::min(desktop.w / ScreenCanvas::s_screenWidth,
                                         desktop.h / ScreenCanvas::s_screenHeight));
  const int x = zelvar::Game::s_mainMenu->centreX[row];
  const int y = zelvar::GameMenu::s_firstRowY + zelvar::Game::s_mainMenu->itemY[row] + M::s_itemImages[0]->height / 2;
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
    pushSdlButton(type, x * scale + scale / 2, y * scale + scale / 2);
}

Action clickUntil(std::string name, std::function<int32_t()> row, std::function<bool()> done) {
  auto count = std::make_shared<int>(0);
  return {std::move(name), std::move(done), [count, row] {
            if ((*count)++ % 8 == 0 && zelvar::Game::s_mainMenu->selected >= 0) clickMainMenuRow(row());
          }};
}

Action pressUntil(std::string name, SDL_Keycode key, std::function<bool()> done) {
  auto count = std::make_shared<int>(0);
  return {std::move(name), std::move(done), [count, key] {
            if ((*count)++ % 8 == 0) pushKey(key);
          }};
}

int32_t appState() { return zelvar::Game::s_appState; }

// The program in SDL's dummy window on the real clock: Enter through the language, the start
// message and the sound prompt to the main menu, a click on the options to select them and one
// more to open them, Escape to the exit prompt, Enter to leave.
TEST(SdlProgramTest, StartsReachesTheMainMenuTakesKeysAndClicksAndEndsCleanly) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  TempProgramFolder folder;
  std::filesystem::copy_file(GAME_DATA, folder.path() / "game.dat");
  PendingRun pending = startInChildUnderSdl(DeviceProfile{}, folder.path(), 2000, [](Script& script, RunFacts&) {
    const auto options = [] { return visibleMainMenuItem(zelvar::kCommandOptions); };
    script
        .then(pressUntil("main menu", SDLK_RETURN, [] { return appState() == zelvar::STATE_MAIN_MENU; }))
        .then(clickUntil("options selected", options, [options] {
          return zelvar::Game::s_mainMenu->selected == options();
        }))
        .then(clickUntil("options opened", options,
                         [] { return appState() == zelvar::STATE_OPTIONS; }))
        .then(pressUntil("exit asked", SDLK_ESCAPE,
                         [] { return appState() == zelvar::STATE_CONFIRM_EXIT; }))
        .then(pressUntil("exit confirmed", SDLK_RETURN,
                         [] { return appState() == zelvar::STATE_EXITING; }))
        .then({"program ended", [] { return false; }, nullptr});
  });
  RunResult run = finish(pending);
  ASSERT_TRUE(run.childExited) << "the program returned from its entry";
  EXPECT_TRUE(run.reachedStage("main menu"));
  EXPECT_TRUE(run.reachedStage("options opened"));
  EXPECT_TRUE(run.reachedStage("exit confirmed"));
  ASSERT_FALSE(run.trace.empty());
  EXPECT_EQ(run.trace.back().appState, zelvar::STATE_EXITING) << "the game ended the run itself";
}

std::string typedName() { return narrow(zelvar::Game::s_virtualKeyboard->name->view()); }

// Each key is pushed once the one before has changed the name, so that none is left queued;
// the action ends when `nextKey` has none left.
Action typeKeys(std::string name, std::function<std::optional<SDL_Keycode>()> nextKey) {
  auto before = std::make_shared<std::optional<std::string>>();
  auto finished = std::make_shared<bool>(false);
  return {std::move(name), [finished] { return *finished; }, [=] {
            if (*before && typedName() == **before) return;
            const std::optional<SDL_Keycode> key = nextKey();
            if (!key) {
              *finished = true;
              return;
            }
            *before = typedName();
            pushKey(*key);
          }};
}

// Name entry opened over the main menu as play opens it at a game's end. The desktop keyboard
// types into the letter grid: Backspace deletes, space and '-' are typed, F1 confirms; back on
// the main menu '-' lowers the volume again.
TEST(SdlProgramTest, TheDesktopKeyboardTypesANameWithSpaceAndHyphenAndDeletesWithBackspace) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  TempProgramFolder folder;
  std::filesystem::copy_file(GAME_DATA, folder.path() / "game.dat");
  PendingRun pending = startInChildUnderSdl(DeviceProfile{}, folder.path(), 1000, [](Script& script, RunFacts& facts) {
    using zelvar::Game;
    auto volume = std::make_shared<int32_t>(0);
    script
        .then(pressUntil("main menu", SDLK_RETURN, [] { return appState() == zelvar::STATE_MAIN_MENU; }))
        .then({"name entry", [] { return appState() == zelvar::STATE_NAME_ENTRY; }, [] {
                 Game::s_returnState = zelvar::STATE_MAIN_MENU;
                 Game::s_appState = zelvar::STATE_NAME_ENTRY;
                 Game::s_pageTitle = Game::s_strEnterName;
               }})
        .then(typeKeys("name deleted", []() -> std::optional<SDL_Keycode> {
          if (typedName().empty()) return std::nullopt;
          return SDLK_BACKSPACE;
        }))
        .then(typeKeys("name typed", [typed = std::make_shared<size_t>(0)]() -> std::optional<SDL_Keycode> {
          static const SDL_Keycode kKeys[] = {SDLK_a, SDLK_SPACE, SDLK_MINUS, SDLK_b, SDLK_BACKSPACE, SDLK_c};
          if (*typed == std::size(kKeys)) return std::nullopt;
          return kKeys[(*typed)++];
        }))
        .then(note("still typing", [&facts, volume] {
          facts.add("typed", typedName());
          facts.add("state", std::to_string(appState()));
          *volume = Game::s_soundManager->getSoundVolume();
        }))
        .then(pressUntil("name confirmed", SDLK_F1, [] { return appState() != zelvar::STATE_NAME_ENTRY; }))
        .then(note("player", [&facts] { facts.add("player", narrow(Game::s_playerName->view())); }))
        .then(pressUntil("table closed", SDLK_RETURN, [] { return appState() == zelvar::STATE_MAIN_MENU; }))
        .then(pressUntil("volume lowered", SDLK_MINUS,
                         [volume] { return Game::s_soundManager->getSoundVolume() < *volume; }));
  });
  RunResult run = finish(pending);
  ASSERT_TRUE(run.childExited) << run.standardError;
  EXPECT_EQ(run.fact("typed"), "A -C");
  EXPECT_EQ(run.fact("state"), std::to_string(zelvar::STATE_NAME_ENTRY)) << "space did not confirm";
  EXPECT_EQ(run.fact("player"), "A -C");
  EXPECT_TRUE(run.reachedStage("volume lowered")) << "'-' is the volume key again";
}

// Another client moves the program's window and destroys it while the game's thread is inside a
// step, so that SDL reads the notice of the move only once the window is gone: it then asks the
// server about the window and builds its next request from the answer that failed. The errors
// are part of the loss, which closes the run as closing the window does, saving the settings;
// Xlib's own handler would end the program on the spot. Skipped where no Xvfb is installed.
TEST(SdlProgramTest, AWindowMovedAndDestroyedByAnotherClientClosesTheRunAndSavesTheSettings) {
  constexpr int32_t kStepLimit = 1000;
  XServer server;
  if (server.name().empty()) GTEST_SKIP() << "Xvfb is not installed";
  TempProgramFolder folder;
  std::filesystem::copy_file(GAME_DATA, folder.path() / "game.dat");
  const std::filesystem::path settings = folder.path() / "rms" / "CFG";
  PendingRun pending;
  {
    EnvironmentScope display("DISPLAY", server.name().c_str());
    EnvironmentScope wayland("WAYLAND_DISPLAY", nullptr);
    EnvironmentScope video("SDL_VIDEODRIVER", nullptr);
    EnvironmentScope audio("SDL_AUDIODRIVER", "dummy");
    pending = startInChildUnderSdl(DeviceProfile{}, folder.path(), kStepLimit, [&](Script& script, RunFacts&) {
      script
          .then(pressUntil("main menu", SDLK_RETURN, [] { return appState() == zelvar::STATE_MAIN_MENU; }))
          // Only a save on the way out can bring the settings back.
          .then({"window destroyed", [] { return false; }, [&, sent = std::make_shared<bool>(false)] {
                   if (*sent) return;
                   *sent = true;
                   std::filesystem::remove(settings);
                   server.moveAndDestroyWindows();
                 }});
    });
  }
  const RunResult run = finishOrKill(pending);
  ASSERT_EQ(run.exitCode, 0) << run.standardError;
  ASSERT_TRUE(run.reachedStage("main menu"));
  EXPECT_LT(run.trace.size(), static_cast<size_t>(kStepLimit)) << "the loss did not close the run";
  EXPECT_EQ(run.fact("exit code"), "0");
  EXPECT_TRUE(std::filesystem::exists(settings)) << "the settings were not saved";
}

}  // namespace sdl_program_test
}  // namespace game_test
