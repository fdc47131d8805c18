// A quit signal in the middle of a run closes the game as closing its window does: the loop
// ends at once and the settings are saved on the way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <memory>

#include "platform/quit_signals.h"
#include "projects/zelvar/src/zelvar/program/ChildRun.h"
#include "support/TempProgramFolder.h"
#include "zelvar/application/AppState.h"
#include "zelvar/application/Game.h"

namespace game_test {
namespace signalled_run_test {

constexpr int32_t kStepLimit = 2000;

TEST(SignalledRunTest, ASignalAtTheMainMenuEndsTheRunAndSavesTheSettings) {
  TempProgramFolder folder;
  std::filesystem::copy_file(GAME_DATA, folder.path() / "game.dat");
  const std::filesystem::path settings = folder.path() / "rms" / "CFG";
  const RunResult run = runInChild(DeviceProfile{}, folder.path(), kStepLimit, [&](Script& script, RunFacts&) {
    platform::closeOnQuitSignals();
    auto presses = std::make_shared<int>(0);
    script
        .then({"main menu", [] { return zelvar::Game::s_appState == zelvar::STATE_MAIN_MENU; },
               [presses] {
                 if ((*presses)++ % 8 == 0) tap(kKeyFire);
               }})
        // Only a save on the way out can bring the settings back.
        .then({"signalled", [] { return false; }, [&settings, sent = std::make_shared<bool>(false)] {
                 if (*sent) return;
                 *sent = true;
                 std::filesystem::remove(settings);
                 raise(SIGTERM);
               }});
  });
  ASSERT_TRUE(run.childExited) << run.standardError;
  ASSERT_TRUE(run.reachedStage("main menu"));
  int32_t signalledAt = 0;
  for (const auto& [name, step] : run.reached)
    if (name == "main menu") signalledAt = step;
  EXPECT_LE(static_cast<int32_t>(run.trace.size()), signalledAt + 3) << "the game went on";
  EXPECT_TRUE(std::filesystem::exists(settings)) << "the settings were not saved";
}

}  // namespace signalled_run_test
}  // namespace game_test
