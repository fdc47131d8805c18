// Frame costs of the game program against a full-screen RGB565 copy of the same size. Each frame
// benchmark runs the program in a child process on the headless backend with a fake clock and
// sound through the null device, drives it to the scene with device keys, then times single
// steps of the application (tick, paint into the back buffer, present), each followed by one
// timed full-screen copy that meets memory as cold as the frame did. The child also reports the
// CPU time to the first main-menu frame, the player's waits left out, its peak resident size
// and the operator news of the timed steps.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "BusyScene.h"
#include "LangMenu/LangMenu.h"
#include "StartMessageMenu/StartMessageMenu.h"
#include "display/ProcessState.h"
#include "gamelib/GameLib.h"
#include "platform/audio.h"
#include "platform/gdi_text.h"
#include "platform/input.h"
#include "platform/notices.h"
#include "support/DisplayDeviceScope.h"
#include "support/TempProgramFolder.h"
#include "win/DeviceKeyTables.h"
#include "win/WinMain.h"
#include "win/microedition/midlet/DMIDlet.h"
#include "zelvar/application/AppState.h"
#include "zelvar/application/AppSteps.h"
#include "zelvar/application/Game.h"
#include "zelvar/gameplay/GameState.h"
#include "zelvar/menus/GameMenu.h"
#include "zelvar/program/ProgramResources.h"

namespace {

using tqm::gamelib::GameLib;
using zelvar::Game;

constexpr UINT kKeyFire = 0x0D;
constexpr UINT kKeyUp = 0x26;
constexpr UINT kKeyDown = 0x28;
constexpr uint64_t kClockStartMs = 100000;
// Steps before the scene is reached are not timed; nor the first steps of a scene.
constexpr int kStepLimit = 3000;
constexpr int kWarmUpSteps = 30;
constexpr int kTimedSteps = 400;
constexpr double kStepBudgetSeconds = 0.042;

enum class Scene { MainMenu, HelpPage, Play };

struct ChildReport {
  double startUpCpuSeconds = -1;
  double peakResidentMb = -1;
  double allocations = 0;  // in the timed steps
  std::vector<double> stepSeconds;
  std::vector<double> copySeconds;
};

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

double peakResidentMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void tap(UINT key) {
  platform::injectKey(key, true);
  platform::injectKey(key, false);
}

// The child's program: every step goes through `s_beforeStep`, which says whether to time it.
std::function<bool()> s_beforeStep;
ChildReport* s_report = nullptr;
// The child's set-up (copying the data set) is not the program's start-up.
double s_cpuBeforeProgram = 0;

// The start-up screens that wait for the player: language, start message and the sound prompt.
bool waitsForPlayer() {
  return dynamic_cast<zelvar::LangMenu*>(GameLib::s_currentGame.get()) ||
         dynamic_cast<zelvar::StartMessageMenu*>(GameLib::s_currentGame.get()) ||
         Game::s_appState == zelvar::STATE_CONFIRM_SOUND;
}

// Which waiting screen is up (none: null screen).
struct WaitingScreen {
  const void* screen = nullptr;
  int32_t state = 0;
  bool operator==(const WaitingScreen&) const = default;
};

WaitingScreen waitingScreen() {
  if (!waitsForPlayer()) return {};
  return {GameLib::s_currentGame.get(), Game::s_appState};
}

// The reference: one full-screen RGB565 copy between buffers the frame has not touched.
class ScreenCopy {
 public:
  ScreenCopy(int width, int height)
      : m_from(static_cast<size_t>(width) * height, 0x7BEF), m_to(m_from.size()) {}

  double timed() {
    const auto start = std::chrono::steady_clock::now();
    std::memcpy(m_to.data(), m_from.data(), m_from.size() * sizeof(uint16_t));
    benchmark::DoNotOptimize(m_to.data());
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

 private:
  std::vector<uint16_t> m_from;
  std::vector<uint16_t> m_to;
};

ScreenCopy* s_copy = nullptr;

class BenchGameLib : public GameLib {
 public:
  void step() override {
    if (!s_beforeStep) {
      GameLib::exitApp();
      return;
    }
    const bool timed = s_beforeStep();
    const WaitingScreen waitingBefore = waitingScreen();
    const double cpuBefore = cpuSeconds();
    const uint64_t allocationsBefore = bench_game::allocationsSoFar();
    const auto start = std::chrono::steady_clock::now();
    GameLib::step();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // A step that stays on the waiting screen it began on is the player's time; the one that
    // leaves it (and loads what comes next) is start-up.
    if (waitingBefore.screen && waitingBefore == waitingScreen())
      m_waitingCpu += cpuSeconds() - cpuBefore;
    if (timed) {
      s_report->allocations += static_cast<double>(bench_game::allocationsSoFar() - allocationsBefore);
      s_report->stepSeconds.push_back(took.count());
      s_report->copySeconds.push_back(s_copy->timed());
    }
    if (s_report->startUpCpuSeconds < 0 && Game::s_appState == zelvar::STATE_MAIN_MENU)
      s_report->startUpCpuSeconds = cpuSeconds() - s_cpuBeforeProgram - m_waitingCpu;
    Sleep(GameLib::kStepInterval);
  }

 private:
  double m_waitingCpu = 0;
};

int32_t mainMenuItemOf(int32_t command) {
  for (int32_t i = 0; i < Game::s_mainMenu->itemCount(); ++i)
    if (zelvar::mainMenuCommandOf(i) == command) return i;
  return 0;
}

// Moves a settled menu's selection towards `target` and chooses it; a key every few steps, as a
// key takes two steps to arrive.
void chooseIn(zelvar::GameMenu* menu, int32_t target, int step) {
  if (!menu || menu->selected < 0 || step % 8 != 0) return;
  tap(menu->selected < target ? kKeyDown : menu->selected > target ? kKeyUp : kKeyFire);
}

// Drives the program from its start to `scene`, then times kTimedSteps steps of it.
class Driver {
 public:
  explicit Driver(Scene scene) : m_scene(scene) {}

  bool beforeStep() {
    ++m_step;
    if (m_step > kStepLimit || m_timed >= kTimedSteps) {
      if (m_timed < kTimedSteps)
        std::fprintf(stderr, "stopped after %d steps in application state %d, play state %d\n",
                     m_step, appState(), Game::s_gameState);
      s_beforeStep = nullptr;
      return false;
    }
    if (!inScene()) {
      reachScene();
      return false;
    }
    keepSceneBusy();
    if (++m_inScene <= kWarmUpSteps) return false;
    ++m_timed;
    return true;
  }

 private:
  static int32_t appState() { return Game::s_appState; }

  bool inScene() const {
    switch (m_scene) {
      case Scene::MainMenu: return appState() == zelvar::STATE_MAIN_MENU && Game::s_mainMenu;
      case Scene::HelpPage: return appState() == zelvar::STATE_HELP;
      case Scene::Play:
        return appState() == zelvar::STATE_PLAYING && Game::s_playImagesLoaded &&
               Game::s_gameState == zelvar::GS_PLAYING;
    }
    return false;
  }

  void reachScene() {
    const int32_t state = appState();
    if (waitsForPlayer()) {
      if (m_step % 8 == 0) tap(kKeyFire);
    } else if (state == zelvar::STATE_MAIN_MENU && Game::s_mainMenu) {
      const int32_t command = m_scene == Scene::HelpPage ? zelvar::kCommandHelp : zelvar::kCommandNewGame;
      chooseIn(Game::s_mainMenu.get(), mainMenuItemOf(command), m_step);
    } else if (state == zelvar::STATE_WORLD_SELECT) {
      chooseIn(Game::s_worldMenu.get(), 0, m_step);
    } else if (state == zelvar::STATE_LEVEL_SELECT) {
      chooseIn(Game::s_levelMenu.get(), 0, m_step);
    } else if (state == zelvar::STATE_PLAYING && Game::s_gameState == zelvar::GS_READY) {
      if (m_step % 8 == 0) tap(kKeyFire);
    }
  }

  void keepSceneBusy() {
    if (m_scene == Scene::Play) {
      bench_game::keepPlayBusy();
      return;
    }
    if (m_scene != Scene::MainMenu) return;
    // A new glide as soon as the last one has settled: down to the end, then up again.
    zelvar::GameMenu* menu = Game::s_mainMenu.get();
    if (menu->selected < 0) return;
    if (menu->selected == 0) m_down = true;
    if (menu->selected == menu->itemCount() - 1) m_down = false;
    tap(m_down ? kKeyDown : kKeyUp);
  }

  Scene m_scene;
  int m_step = 0;
  int m_inScene = 0;
  int m_timed = 0;
  bool m_down = true;
};

[[noreturn]] void runChild(int width, int height, Scene scene, int reportFd) {
  DeviceProfile device;
  device.screenWidth = width;
  device.screenHeight = height;
  DisplayDeviceScope scope(device);
  // After the device: a new device starts without a program folder.
  TempProgramFolder folder;
  std::filesystem::copy_file(GAME_DATA, folder.path() / "game.dat");
  scope.clock.advance(kClockStartMs);
  platform::pinFontFace(u"DejaVu Sans");
  display::setLogPath((folder.path() / "display.log").string());
  display::resetProcessState();
  platform::clearNotices();
  tqm::host::clearDeviceKeyTables();
  platform::setWaveOutBackend(platform::WaveOutBackendKind::Null);
  zelvar::installProgramResources();

  ChildReport report;
  s_report = &report;
  ScreenCopy copy(width, height);
  s_copy = &copy;
  Driver driver(scene);
  s_beforeStep = [&driver] { return driver.beforeStep(); };
  std::u16string line;
  s_cpuBeforeProgram = cpuSeconds();
  WinMain(nullptr, nullptr, line.data(), 1);
  report.peakResidentMb = peakResidentMb();

  const double head[] = {report.startUpCpuSeconds, report.peakResidentMb, report.allocations,
                         static_cast<double>(report.stepSeconds.size())};
  bool written = write(reportFd, head, sizeof head) == static_cast<ssize_t>(sizeof head);
  const size_t bytes = report.stepSeconds.size() * sizeof(double);
  for (const std::vector<double>* times : {&report.stepSeconds, &report.copySeconds})
    written = written && write(reportFd, times->data(), bytes) == static_cast<ssize_t>(bytes);
  _exit(written ? 0 : 1);
}

bool readFully(int fd, void* to, size_t bytes) {
  auto* at = static_cast<char*>(to);
  while (bytes > 0) {
    const ssize_t n = read(fd, at, bytes);
    if (n <= 0) return false;
    at += n;
    bytes -= static_cast<size_t>(n);
  }
  return true;
}

bool runInChild(int width, int height, Scene scene, ChildReport& report) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    runChild(width, height, scene, fds[1]);
  }
  close(fds[1]);
  double head[4] = {};
  bool ok = readFully(fds[0], head, sizeof head);
  if (ok) {
    report.startUpCpuSeconds = head[0];
    report.peakResidentMb = head[1];
    report.allocations = head[2];
    for (std::vector<double>* times : {&report.stepSeconds, &report.copySeconds}) {
      times->resize(static_cast<size_t>(head[3]));
      ok = ok && readFully(fds[0], times->data(), times->size() * sizeof(double));
    }
  }
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void frameBenchmark(benchmark::State& state, Scene scene) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  ChildReport report;
  if (!runInChild(width, height, scene, report) ||
      report.stepSeconds.size() != static_cast<size_t>(kTimedSteps)) {
    state.SkipWithError("the program did not reach the scene");
    for (auto _ : state) {
    }
    return;
  }
  size_t i = 0;
  double total = 0;
  double worst = 0;
  for (auto _ : state) {
    const double seconds = report.stepSeconds[i++ % report.stepSeconds.size()];
    total += seconds;
    worst = std::max(worst, seconds);
    state.SetIterationTime(seconds);
  }
  const double mean = total / static_cast<double>(state.iterations());
  double copyTotal = 0;
  for (double seconds : report.copySeconds) copyTotal += seconds;
  state.counters["copies"] = mean / (copyTotal / static_cast<double>(report.copySeconds.size()));
  state.counters["step_pct"] = 100.0 * mean / kStepBudgetSeconds;
  state.counters["worst_ms"] = worst * 1e3;
  state.counters["startup_cpu_ms"] = report.startUpCpuSeconds * 1e3;
  state.counters["peak_rss_MB"] = report.peakResidentMb;
  state.counters["allocs_per_step"] = report.allocations / static_cast<double>(report.stepSeconds.size());
}

void BM_MenuFrame(benchmark::State& state) { frameBenchmark(state, Scene::MainMenu); }
void BM_TextPage(benchmark::State& state) { frameBenchmark(state, Scene::HelpPage); }
void BM_PlayStep(benchmark::State& state) { frameBenchmark(state, Scene::Play); }

void sizes(benchmark::internal::Benchmark* b) {
  b->Args({176, 220})->Args({240, 320})->Args({480, 640});
}

BENCHMARK(BM_MenuFrame)->Apply(sizes)->UseManualTime()->Iterations(kTimedSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextPage)->Apply(sizes)->UseManualTime()->Iterations(kTimedSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayStep)->Apply(sizes)->UseManualTime()->Iterations(kTimedSteps)->Unit(benchmark::kMillisecond);

}  // namespace

namespace tqm::microedition::midlet {

// The program's factory, with the application stepped under the benchmark's driver.
DPtr<DMIDlet> createMIDlet() {
  zelvar::installGameHooks();
  return new BenchGameLib();
}

}  // namespace tqm::microedition::midlet

BENCHMARK_MAIN();
