// The game's end has a limit: once the game begins to let go, a sound device whose close never
// returns keeps the process no longer than the limit its main asked for, and the process ends
// with the run's exit code. Each run is a child, ended by the limit or, failing that, by the test.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/notices.h"
#include "platform/program_end.h"
#include "projects/zelvar/src/zelvar/program/ChildRun.h"
#include "support/TempProgramFolder.h"
#include "zelvar/application/AppState.h"
#include "zelvar/application/Game.h"

namespace game_test {
namespace program_end_run_test {

constexpr int32_t kStepLimit = 2000;
// Far below the test's patience, so that a limit taken in a coarser unit overruns it.
constexpr std::chrono::milliseconds kLimit{100};

TEST(ProgramEndRunTest, ATeardownThatNeverEndsLastsNoLongerThanTheLimitAndEndsWithTheRunsCode) {
  struct Case {
    const char* run;
    bool failed;
    int exitCode;
  };
  for (const Case test : {Case{"a run that went well", false, 0}, Case{"a failed run", true, 1}}) {
    SCOPED_TRACE(test.run);
    TempProgramFolder folder;
    std::filesystem::copy_file(GAME_DATA, folder.path() / "game.dat");
    const RunResult run = finishOrKill(startInChild(
        DeviceProfile{}, folder.path(), kStepLimit, [&](Script& script, RunFacts&) {
          platform::limitProgramEnd(kLimit);
          script
              // Sound on at the prompt: the music plays at the main menu.
              .then(pressUntil("main menu", kKeyFire,
                               [] { return zelvar::Game::s_appState == zelvar::STATE_MAIN_MENU; }))
              .then({"closed", [] { return false; }, [&test, sent = std::make_shared<bool>(false)] {
                       if (*sent) return;
                       *sent = true;
                       platform::setManualWaveOutCloseWait([] {
                         for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
                       });
                       if (test.failed) platform::noteFailedRun();
                       platform::injectClose();
                     }});
        }));
    EXPECT_TRUE(run.trace.empty()) << "the teardown returned";
    EXPECT_EQ(run.exitCode, test.exitCode) << run.standardError;
  }
}

}  // namespace program_end_run_test
}  // namespace game_test
