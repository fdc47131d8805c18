// A stop the game's loop never comes to serve, because the program's thread waits for a window
// system that no longer answers, ends the game all the same within the stop bound: with the run's
// exit code, its record stores as they were at the stop, and a save under way when the bound
// passes finished first. Each run is a child on the fake clock, which a call that hangs moves as
// time would pass meanwhile.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

// The next call to the window system that finds `hangsNow` true keeps the stores as they are
// beside them, sends the program a stop and never returns; it tells how long it has waited.
void hangWindowSystemWhen(const fs::path& folder, std::function<bool()> hangsNow) {
  platform::setHeadlessWindowSystemCall([folder, hangsNow] {
    if (!hangsNow()) return;
    if (fs::exists(folder / "rms"))
      fs::copy(folder / "rms", folder / "rms-at-stop", fs::copy_options::recursive);
    kill(getpid(), SIGTERM);
    for (const uint64_t from = GetTickCount();;) {
      waitATurn();
      std::fprintf(stderr, "hung %llu\n", static_cast<unsigned long long>(GetTickCount() - from));
    }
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
                                  platform::closeOnQuitSignals();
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
    EXPECT_EQ(run.exitCode, cases[i].exitCode) << run.standardError;
    EXPECT_GE(hungFor(run.standardError) + static_cast<int64_t>(kTurnMs), platform::kStopBound.count())
        << "the stop did not wait for a close that the loop could still serve";
    EXPECT_EQ(contentsOf(folder / "rms"), contentsOf(folder / "rms-at-stop"));
  }
}

// The close the loop serves saves the stores; here the bound passes while the first of those
// saves waits for storage. The end waits for it: what it saved is there, whole.
int holdFirstStorageChange(platform::FileWork) {
  static bool held = false;
  if (held) return 0;
  held = true;
  const uint64_t from = GetTickCount();
  while (GetTickCount() - from < 2 * static_cast<uint64_t>(platform::kStopBound.count())) waitATurn();
  return 0;
}

TEST(StoppedRunTest, ASaveUnderWayWhenTheBoundPassesIsFinishedBeforeTheEnd) {
  TempProgramFolder folder;
  fs::copy_file(GAME_DATA, folder.path() / "game.dat");
  const fs::path stores = folder.path() / "rms";
  const fs::path storesAtStop = folder.path() / "rms-at-stop";
  const RunResult run = finishOrKill(startInChild(
      DeviceProfile{}, folder.path(), kStepLimit, [&](Script& script, RunFacts&) {
        platform::closeOnQuitSignals();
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
                     raise(SIGTERM);
                   }});
      }));
  EXPECT_EQ(run.exitCode, 0) << run.standardError;
  const std::map<std::string, std::string> atStop = contentsOf(storesAtStop);
  const std::map<std::string, std::string> atEnd = contentsOf(stores);
  ASSERT_FALSE(atStop.empty()) << "the run never stopped";
  // The stores hold what they held: the saves on the way out write them as they were.
  EXPECT_EQ(atEnd, atStop);
  bool saved = false;
  for (const auto& [name, bytes] : atEnd) saved |= !fs::equivalent(stores / name, storesAtStop / name);
  EXPECT_TRUE(saved) << "the save under way was cut short";
}

}  // namespace stopped_run_test
}  // namespace game_test
