// The peak resident size of the game program over a whole scripted game (the game tests' first
// game: menus, a game played to a high score, name entry, options, exit) at 480 x 640 on the
// headless backend, sound through the null device. The game runs in a child process of its
// own, so the peak is the program's alone.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>

#include "platform/audio.h"
#include "platform/device.h"
#include "projects/zelvar/src/zelvar/program/ChildRun.h"
#include "support/TempProgramFolder.h"

namespace {

constexpr int32_t kStepLimit = 12000;

double childrenPeakResidentMb() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_WholeGamePeakResident(benchmark::State& state) {
  for (auto _ : state) {
    TempProgramFolder folder;
    std::filesystem::copy_file(GAME_DATA, folder.path() / "game.dat");
    const game_test::RunResult run = game_test::runInChild(
        *devicePreset("pocketpc-vga"), folder.path(), kStepLimit,
        [](game_test::Script& script, game_test::RunFacts& facts) {
          platform::setWaveOutBackend(platform::WaveOutBackendKind::Null);
          game_test::addFirstGame(script, facts, "");
        });
    if (!run.childExited || !run.reachedStage("exit confirmed")) {
      state.SkipWithError("the scripted game did not reach its end");
      break;
    }
    state.counters["steps"] = static_cast<double>(run.trace.size());
  }
  state.counters["peak_rss_MB"] = childrenPeakResidentMb();
}

BENCHMARK(BM_WholeGamePeakResident)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
