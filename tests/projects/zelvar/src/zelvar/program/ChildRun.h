#pragma once
// Runs a scripted game in a child process, so that every run starts from a process that has
// never run the game: the game's statics, the host's and the platform's start as at a launch.
// The child runs on the headless backend with a fake clock in the caller's program folder, its
// standard error captured and no debug output asked for; the fact "exit code" is the one the
// program would end with, "lit pixels" the count of pixels not black on the panel at its end.
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/device.h"
#include "projects/zelvar/src/zelvar/program/GameScenarios.h"

namespace game_test {

struct RunResult {
  bool childExited = false;
  // The child's exit code; -1 when a signal ended it.
  int exitCode = -1;
  std::vector<StepRecord> trace;
  std::vector<std::pair<std::string, int32_t>> reached;
  std::vector<std::string> facts;
  // What the child wrote on standard error.
  std::string standardError;

  // The value of a fact, "" when the run did not record it.
  std::string fact(const std::string& key) const;
  bool reachedStage(const std::string& name) const;
};

using Scenario = std::function<void(Script&, RunFacts&)>;

// A run under way in a child process; several may run side by side in different folders.
struct PendingRun {
  int pid = -1;
  std::filesystem::path folder;
};

PendingRun startInChild(const DeviceProfile& device, const std::filesystem::path& folder,
                        int32_t stepLimit, const Scenario& scenario);
// The same in a real SDL window (SDL's drivers as the environment chooses) on the real clock.
PendingRun startInChildUnderSdl(const DeviceProfile& device, const std::filesystem::path& folder,
                                int32_t stepLimit, const Scenario& scenario);
// Waits for the child and reads what it reported.
RunResult finish(const PendingRun& run);
// The same for a child that may never end by itself: one still running after kPatience is
// killed.
RunResult finishOrKill(const PendingRun& run);

RunResult runInChild(const DeviceProfile& device, const std::filesystem::path& folder,
                     int32_t stepLimit, const Scenario& scenario);

}  // namespace game_test
