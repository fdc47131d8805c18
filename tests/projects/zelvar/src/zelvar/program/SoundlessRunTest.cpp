// A run on a machine without a sound device keeps the volumes the player left: the next run
// with a device finds them as they were.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/audio.h"
#include "projects/zelvar/src/zelvar/program/ChildRun.h"
#include "support/TempProgramFolder.h"

namespace game_test {
namespace soundless_run_test {

constexpr int32_t kStepLimit = 3000;

// The player answers "yes" to sound; without a device SDL's dummy audio driver offers none.
RunResult runAnsweringYes(const std::filesystem::path& folder, bool device) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return runInChild(DeviceProfile{}, folder, kStepLimit, [device](Script& script, RunFacts& facts) {
    if (!device) platform::setWaveOutBackend(platform::WaveOutBackendKind::Sdl);
    addSoundOnAndExit(script, facts);
  });
}

std::string volumesOf(const RunResult& run) {
  return run.fact("effectsVolume") + "/" + run.fact("musicVolume");
}

TEST(SoundlessRunTest, VolumesComeBackAsStoredAfterARunWithoutASoundDevice) {
  TempProgramFolder usedWithSound;
  TempProgramFolder firstRunSoundless;
  for (const TempProgramFolder* folder : {&usedWithSound, &firstRunSoundless})
    std::filesystem::copy_file(GAME_DATA, folder->path() / "game.dat");

  const RunResult first = runAnsweringYes(usedWithSound.path(), true);
  ASSERT_TRUE(first.childExited);
  const std::string stored = volumesOf(first);
  ASSERT_NE(stored, "0/0");
  ASSERT_TRUE(runAnsweringYes(usedWithSound.path(), false).childExited);
  EXPECT_EQ(volumesOf(runAnsweringYes(usedWithSound.path(), true)), stored)
      << "a soundless run in between";

  ASSERT_TRUE(runAnsweringYes(firstRunSoundless.path(), false).childExited);
  EXPECT_EQ(volumesOf(runAnsweringYes(firstRunSoundless.path(), true)), stored)
      << "a soundless first run";
}

}  // namespace soundless_run_test
}  // namespace game_test
