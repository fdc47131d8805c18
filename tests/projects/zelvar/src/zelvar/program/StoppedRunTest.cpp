// A stop the game's loop never comes to serve, because the program's thread waits for a window
// system that no longer answers, ends the game all the same within the stop bound: with the run's
// exit code, its record stores as they were at the stop, and a save under way when the bound
// passes finished first. A stop the loop serves begins the game's end, which the bound then no
// longer cuts. Each run is a child on the fake clock, which a call that hangs moves as time would
// pass meanwhile, in step with the stop watch's looks at it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/notices.h"
#include "platform/quit_signals.h"
#include "platform/time.h"
#include "projects/zelvar/src/zelvar/program/ChildRun.h"
#include "support/TempProgramFolder.h"
#include "support/ZipBuilder.h"
#include "zelvar/application/AppState.h"
#include "zelvar/application/AppSteps.h"
#include "zelvar/application/Game.h"
#include "zelvar/menus/GameMenu.h"

namespace game_test {
namespace stopped_run_test {

namespace fs = std::filesystem;

constexpr int32_t kStepLimit = 3000;
// The stop's bound.
constexpr uint64_t kBoundMs = 3000;
constexpr uint64_t kTurnMs = 10;

int32_t appState() { return zelvar::Game::s_appState; }

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What `path` holds, a file or a folder's files by name; nothing when it is not there.
std::map<std::string, std::string> contentsOf(const fs::path& path) {
  std::map<std::string, std::string> contents;
  if (fs::is_regular_file(path)) contents[""] = bytesOf(path);
  if (fs::is_directory(path))
    for (const fs::directory_entry& entry : fs::directory_iterator(path))
      contents[entry.path().filename().string()] = bytesOf(entry.path());
  return contents;
}

// A turn of waiting that never ends: the time it takes passes on the platform's clock.
void waitATurn() {
  platform::currentClock().sleep(kTurnMs);
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::set<pid_t> threadsOfThisProcess() {
  std::set<pid_t> threads;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/task"))
    threads.insert(std::stoi(entry.path().filename().string()));
  return threads;
}

// The platform's clock with the stop watch's looks at it. A hung call that moves the clock on
// only once the watch has seen it leaves the watch no moment to miss, however late its thread
// runs: what the watch does then depends on the clock alone.
class WatchedClock final : public platform::Clock {
 public:
  // Starts the stop watch (closeOnQuitSignals) and stands in for the platform's clock for the
  // rest of the child's run.
  static WatchedClock& start() {
    const std::set<pid_t> before = threadsOfThisProcess();
    platform::closeOnQuitSignals();
    std::vector<pid_t> started;
    for (const pid_t thread : threadsOfThisProcess())
      if (!before.contains(thread)) started.push_back(thread);
    if (started.size() != 1) {
      std::fprintf(stderr, "the stop watch's thread is not known\n");
      _exit(3);
    }
    s_started = new WatchedClock(platform::currentClock(), started.front());
    platform::setClock(s_started);
    return *s_started;
  }
  static WatchedClock& started() { return *s_started; }

  uint64_t elapsedMicroseconds() override {
    const uint64_t now = m_clock.elapsedMicroseconds();
    thread_local const pid_t self = gettid();
    if (self == m_watch) {
      if (m_stopSent && m_stopTimedFrom == kNotYet) m_stopTimedFrom = now;
      m_seen = now;
    }
    return now;
  }
  int64_t utcMilliseconds() override { return m_clock.utcMilliseconds(); }
  void sleep(uint32_t milliseconds) override { m_clock.sleep(milliseconds); }

  void sendStop() {
    m_stopSent = true;
    raise(SIGTERM);
  }
  // The tick the watch times the stop from: the clock at its first look after the stop. Waits for
  // that look.
  uint64_t stopTimedFrom() const {
    while (m_stopTimedFrom == kNotYet) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_stopTimedFrom / 1000;
  }
  // Waits until the watch has seen the clock at `tick` or later, or watches no more.
  void sees(uint64_t tick) const {
    const std::string thread = "/proc/self/task/" + std::to_string(m_watch);
    while (m_seen < tick * 1000 && access(thread.c_str(), F_OK) == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Moves the clock a turn at a time until `tick`, each turn once the watch has seen the one
  // before; `eachTurn` runs as the clock has moved, before the watch looks.
  void stepTo(uint64_t tick, const std::function<void()>& eachTurn = nullptr) {
    while (GetTickCount() < tick) {
      sleep(kTurnMs);
      if (eachTurn) eachTurn();
      sees(GetTickCount());
    }
  }

 private:
  static constexpr uint64_t kNotYet = UINT64_MAX;

  WatchedClock(platform::Clock& clock, pid_t watch) : m_clock(clock), m_watch(watch) {}

  static inline WatchedClock* s_started = nullptr;
  platform::Clock& m_clock;
  const pid_t m_watch;
  std::atomic<bool> m_stopSent{false};
  std::atomic<uint64_t> m_stopTimedFrom{kNotYet};
  std::atomic<uint64_t> m_seen{0};
};

// The next call to the window system that finds `hangsNow` true keeps the stores as they are
// beside them, sends the program a stop and never returns. From the tick the watch times the
// stop from, it moves the clock a turn at a time to a turn past the bound, telling how long it
// has waited at each, and then holds it there: only the watch can end the run.
void hangWindowSystemWhen(const fs::path& folder, std::function<bool()> hangsNow) {
  platform::setHeadlessWindowSystemCall([folder, hangsNow] {
    if (!hangsNow()) return;
    if (fs::exists(folder / "rms"))
      fs::copy(folder / "rms", folder / "rms-at-stop", fs::copy_options::recursive);
    WatchedClock& clock = WatchedClock::started();
    clock.sendStop();
    const uint64_t from = clock.stopTimedFrom();
    clock.stepTo(from + kBoundMs + kTurnMs, [from] {
      std::fprintf(stderr, "hung %llu\n", static_cast<unsigned long long>(GetTickCount() - from));
    });
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
  });
}

// How long the last hung call waited, in milliseconds of the platform's clock; -1: none hung.
int64_t hungFor(const std::string& standardError) {
  std::istringstream lines(standardError);
  int64_t waited = -1;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("hung ", 0) == 0) waited = std::stoll(line.substr(5));
  return waited;
}

zelvar::GameMenu* mainMenu() { return zelvar::Game::s_mainMenu.get(); }

struct Case {
  const char* where;
  std::function<void(const TempProgramFolder&)> prepare;
  std::function<void(Script&)> reach;
  std::function<bool()> hangsNow;
  int exitCode;
};

TEST(StoppedRunTest, AStopWhileTheWindowSystemHangsEndsTheGameWithTheRunsCodeAndItsStoresKept) {
  const auto fireUntil = [](zelvar::AppState state) {
    return [state](Script& script) {
      script.then(pressUntil("reached", kKeyFire, [state] { return appState() == state; }));
    };
  };
  const auto aBoxShown = [] { return !platform::messageBoxes().empty(); };
  const Case cases[] = {
      {"during the start", nullptr, nullptr, [] { return true; }, 0},
      {"at the main menu", nullptr, fireUntil(zelvar::STATE_MAIN_MENU),
       [] { return appState() == zelvar::STATE_MAIN_MENU; }, 0},
      {"on the help page", nullptr,
       [](Script& script) {
         script
             .then(pressUntil("main menu", kKeyFire,
                              [] { return appState() == zelvar::STATE_MAIN_MENU; }))
             .then(choose("help", mainMenu,
                          [] { return visibleMainMenuItem(zelvar::kCommandHelp); },
                          [] { return appState() == zelvar::STATE_HELP; }));
       },
       [] { return appState() == zelvar::STATE_HELP; }, 0},
      {"in play", nullptr, fireUntil(zelvar::STATE_PLAYING),
       [] { return appState() == zelvar::STATE_PLAYING; }, 0},
      {"while a warning waits for its answer",
       [](const TempProgramFolder& folder) { folder.writeFile("rms", "x"); },
       fireUntil(zelvar::STATE_MAIN_MENU), aBoxShown, 0},
      {"while an error waits for its answer",
       [](const TempProgramFolder& folder) {
         folder.writeFile("game.dat", withWrongCrc(bytesOf(GAME_DATA), "snd/intro.mod"));
       },
       fireUntil(zelvar::STATE_MAIN_MENU), aBoxShown, 1},
  };
  std::vector<std::unique_ptr<TempProgramFolder>> folders;
  std::vector<PendingRun> runs;
  for (const Case& test : cases) {
    folders.push_back(std::make_unique<TempProgramFolder>());
    const TempProgramFolder& folder = *folders.back();
    fs::copy_file(GAME_DATA, folder.path() / "game.dat");
    if (test.prepare) test.prepare(folder);
    runs.push_back(startInChild(DeviceProfile{}, folder.path(), kStepLimit,
                                [&](Script& script, RunFacts&) {
                                  WatchedClock::start();
                                  hangWindowSystemWhen(folder.path(), test.hangsNow);
                                  if (test.reach) test.reach(script);
                                  script.then({"stopped", [] { return false; }, nullptr});
                                }));
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(cases[i].where);
    const RunResult run = finishOrKill(runs[i]);
    const fs::path& folder = folders[i]->path();
    EXPECT_TRUE(run.trace.empty()) << "the run went on to its end";
    // -1: the test ended the run, which went on once the bound had passed.
    EXPECT_EQ(run.exitCode, cases[i].exitCode) << run.standardError;
    EXPECT_GE(hungFor(run.standardError) + static_cast<int64_t>(kTurnMs), int64_t{kBoundMs})
        << "the stop did not wait for a close that the loop could still serve";
    EXPECT_EQ(contentsOf(folder / "rms"), contentsOf(folder / "rms-at-stop"));
  }
}

// Holds the save under way while the stop's bound passes, until the watch has seen it pass, and
// as long again: an end that does not wait for the save comes meanwhile.
void holdWhileTheBoundPasses() {
  WatchedClock& clock = WatchedClock::started();
  const uint64_t from = clock.stopTimedFrom();
  // Before the bound passes: nothing can end the run yet.
  std::fprintf(stderr, "save held\n");
  clock.sleep(kBoundMs);
  clock.sees(from + kBoundMs);
  while (GetTickCount() - from < 2 * kBoundMs) waitATurn();
}

bool saveHeld(const RunResult& run) {
  return run.standardError.find("save held\n") != std::string::npos;
}

// The close the loop serves saves the stores; here the bound passes while the first of those
// saves waits for storage. The end waits for it: what it saved is there, whole.
int holdFirstStorageChange(platform::FileWork) {
  static bool held = false;
  if (held) return 0;
  held = true;
  holdWhileTheBoundPasses();
  return 0;
}

TEST(StoppedRunTest, ASaveUnderWayWhenTheBoundPassesIsFinishedBeforeTheEnd) {
  TempProgramFolder folder;
  fs::copy_file(GAME_DATA, folder.path() / "game.dat");
  const fs::path stores = folder.path() / "rms";
  const fs::path storesAtStop = folder.path() / "rms-at-stop";
  const RunResult run = finishOrKill(startInChild(
      DeviceProfile{}, folder.path(), kStepLimit, [&](Script& script, RunFacts&) {
        WatchedClock& clock = WatchedClock::start();
        script
            .then(pressUntil("main menu", kKeyFire,
                             [] { return appState() == zelvar::STATE_MAIN_MENU; }))
            .then({"stopped", [] { return false; }, [&, sent = std::make_shared<bool>(false)] {
                     if (*sent) return;
                     *sent = true;
                     // Links to the files as they are: a save that finishes puts a new file
                     // in the place of its store.
                     fs::create_directory(storesAtStop);
                     for (const fs::directory_entry& entry : fs::directory_iterator(stores))
                       fs::create_hard_link(entry.path(), storesAtStop / entry.path().filename());
                     platform::setFileFault(holdFirstStorageChange);
                     clock.sendStop();
                   }});
      }));
  EXPECT_EQ(run.exitCode, 0) << run.standardError;
  const std::map<std::string, std::string> atStop = contentsOf(storesAtStop);
  const std::map<std::string, std::string> atEnd = contentsOf(stores);
  ASSERT_FALSE(atStop.empty()) << "the run never stopped";
  ASSERT_TRUE(saveHeld(run)) << "no save under way at the stop\n" << run.standardError;
  // The stores hold what they held: the saves on the way out write them as they were.
  EXPECT_EQ(atEnd, atStop);
  bool saved = false;
  for (const auto& [name, bytes] : atEnd) saved |= !fs::equivalent(stores / name, storesAtStop / name);
  EXPECT_TRUE(saved) << "the save under way was cut short";
}

// The language chosen at a first start is written in place. Here the stop comes once its file is
// made, before a byte is in it, and the bound passes before the write goes on: the end waits for
// it, or the next start would ask for the language again.
fs::path g_languageFile;

int holdLanguageWrite(platform::FileWork work) {
  static bool held = false;
  std::error_code absent;
  if (held || work != platform::FileWork::Write || fs::file_size(g_languageFile, absent) != 0)
    return 0;
  held = true;
  WatchedClock::started().sendStop();
  holdWhileTheBoundPasses();
  return 0;
}

TEST(StoppedRunTest, ALanguageChoiceUnderWayWhenTheBoundPassesIsWrittenWholeBeforeTheEnd) {
  TempProgramFolder folder;
  fs::copy_file(GAME_DATA, folder.path() / "game.dat");
  g_languageFile = folder.path() / "langid";
  const RunResult run = finishOrKill(startInChild(
      DeviceProfile{}, folder.path(), kStepLimit, [](Script& script, RunFacts&) {
        WatchedClock::start();
        platform::setFileFault(holdLanguageWrite);
        // The first language of the list is chosen.
        script.then(pressUntil("main menu", kKeyFire,
                               [] { return appState() == zelvar::STATE_MAIN_MENU; }));
      }));
  EXPECT_EQ(run.exitCode, 0) << run.standardError;
  ASSERT_TRUE(saveHeld(run)) << "no save under way at the stop\n" << run.standardError;
  EXPECT_EQ(bytesOf(g_languageFile), std::string("\0\0\0\0", 4)) << "the choice was cut short";
}

// A stop the loop serves begins the program's end well within the bound. However long the
// teardown then waits (here for the sound device's close), the bound no longer applies: the run
// goes on to its end.
TEST(StoppedRunTest, AnEndBegunWithinTheBoundIsNotCutShortByIt) {
  TempProgramFolder folder;
  fs::copy_file(GAME_DATA, folder.path() / "game.dat");
  const RunResult run = finishOrKill(startInChild(
      DeviceProfile{}, folder.path(), kStepLimit, [](Script& script, RunFacts& facts) {
        WatchedClock& clock = WatchedClock::start();
        script
            // Sound on at the prompt: the music's device is open at the end.
            .then(pressUntil("main menu", kKeyFire,
                             [] { return appState() == zelvar::STATE_MAIN_MENU; }))
            .then({"stopped", [] { return false; },
                   [&clock, &facts, sent = std::make_shared<bool>(false)] {
                     if (*sent) return;
                     *sent = true;
                     // Far past the bound, a turn at a time, each seen by the watch while it
                     // watches.
                     platform::setManualWaveOutCloseWait([&clock, &facts] {
                       const uint64_t from = GetTickCount();
                       clock.stepTo(from + 2 * kBoundMs);
                       facts.add("close waited", std::to_string(GetTickCount() - from));
                     });
                     clock.sendStop();
                   }});
      }));
  EXPECT_FALSE(run.trace.empty()) << "the end was cut short\n" << run.standardError;
  EXPECT_EQ(run.fact("close waited"), "6000");
  EXPECT_EQ(run.fact("exit code"), "0");
}

}  // namespace stopped_run_test
}  // namespace game_test
