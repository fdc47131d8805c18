/*
 * Runs the scripted whole game in child processes and checks the stages it reached, that two runs
 * match step for step, what it stores, and how it looks at three screen sizes. Each suite's
 * SetUpTestSuite starts every child with startInChild before collecting any of them with finish,
 * so the runs go side by side. The RunResult objects are kept in static members that every test of
 * the suite shares. The first run's folder outlives setup, so later tests can read the stores it
 * wrote and start a second run on them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "projects/zelvar/src/zelvar/program/ChildRun.h"
#include "support/PicturePins.h"
#include "support/TempProgramFolder.h"
#include "zelvar/application/AppState.h"

namespace game_test {
namespace {

// Step budget for a whole game; expectWholeGame also requires the trace to stay below it, so a run
// that uses up the budget fails.
constexpr int32_t kStepLimit = 12000;
// Smaller budget for the second run, which starts from the folder the first run left.
constexpr int32_t kShortStepLimit = 3000;

// A path that cannot be opened gives an empty string, which the scores check counts as missing.
std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int32_t bigEndianInt(const std::string& bytes, size_t at) {
  // Most significant byte first, so 00 00 01 02 gives 258; each byte is cast to uint8_t first so a
  // signed char cannot spread sign bits.
  return static_cast<int32_t>(static_cast<uint8_t>(bytes[at]) << 24 |
                              static_cast<uint8_t>(bytes[at + 1]) << 16 |
                              static_cast<uint8_t>(bytes[at + 2]) << 8 |
                              static_cast<uint8_t>(bytes[at + 3]));
}

// Record 1 of a store file: a record count, then each record's length and bytes.
std::string firstRecord(const std::filesystem::path& store) {
  const std::string bytes = fileBytes(store);
  // A file too short to hold the count and the first length, or one whose count is below 1, gives
  // an empty record.
  if (bytes.size() < 8 || bigEndianInt(bytes, 0) < 1) return "";
  const int32_t length = bigEndianInt(bytes, 4);
  // Record 1 starts right after the count and its length, at offset 8.
  return bytes.substr(8, static_cast<size_t>(length));
}

// Every frame of the run, in order.
uint64_t framesHash(const RunResult& run) {
  PictureHash hash;
  // Each step's frame hash is folded in trace order, so one pinned number stands for all frames.
  for (const StepRecord& step : run.trace) hash.add(step.frameHash);
  return hash.value();
}

void copyData(const TempProgramFolder& folder) {
  // With default options copy_file fails if game.dat already exists, so each folder must be fresh.
  std::filesystem::copy_file(GAME_DATA, folder.path() / "game.dat");
}

// Every stage of the whole game was reached, and the game itself ended the run from the exiting
// state before the script ran out.
void expectWholeGame(const RunResult& run) {
  // Without a clean exit there is nothing to check, and the child's standard error is shown as the
  // reason.
  ASSERT_TRUE(run.childExited) << run.standardError;
  // The exceptions the game expects and handles write to the debug output, not to the user.
  EXPECT_EQ(run.standardError, "");
  const char* const stages[] = {
      "language screen", "language chosen", "start message read", "sound on", "main menu settled",
      "new game",        "level set A",     "first level",   "ball on the paddle",
      "paused by focus loss", "continued",
      "game over with a high score",       "name typed",      "restart declined", "options",
      "particles off",   "options left",    "exit asked",    "exit confirmed",
  };
  // Each missing stage is reported by name instead of stopping at the first one.
  for (const char* stage : stages) EXPECT_TRUE(run.reachedStage(stage)) << stage;
  ASSERT_FALSE(run.trace.empty());
  // Together with the next check, this shows the script did not hit kStepLimit and that the last
  // step was in the exiting state.
  EXPECT_LT(run.trace.size(), static_cast<size_t>(kStepLimit));
  EXPECT_EQ(run.trace.back().appState, zelvar::STATE_EXITING);
  EXPECT_EQ(run.fact("selectedAfterPause"), "1") << "a pause offers to continue";
  EXPECT_EQ(run.fact("playerName"), "BOT");
  const std::string table = run.fact("table");
  // The score table must hold the typed name with the final score, written as "BOT:<score>;".
  EXPECT_NE(table.find("BOT:" + run.fact("finalScore") + ";"), std::string::npos) << table;
}

// The whole game runs twice side by side, each from its own fresh folder: the first for the
// checks and the pictures, the second to compare with step for step.
class WholeGameTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_folder = std::make_unique<TempProgramFolder>();
    // Lives only through setup, because later tests check only the repeat's RunResult and not its
    // files.
    TempProgramFolder repeatFolder;
    copyData(*s_folder);
    copyData(repeatFolder);
    std::filesystem::create_directories(GAME_FRAMES_DIR);
    const std::string frames = std::string(GAME_FRAMES_DIR) + "/";
    // Both children start before either is finished, so the two games run at once; only the first
    // gets a frames prefix, and the repeat gets an empty one.
    PendingRun first = startInChild(DeviceProfile{}, s_folder->path(), kStepLimit,
                                    [frames](Script& s, RunFacts& f) { addFirstGame(s, f, frames); });
    PendingRun repeat = startInChild(DeviceProfile{}, repeatFolder.path(), kStepLimit,
                                     [](Script& s, RunFacts& f) { addFirstGame(s, f, ""); });
    s_first = std::make_unique<RunResult>(finish(first));
    s_repeat = std::make_unique<RunResult>(finish(repeat));
    std::printf("The whole game took %zu steps.\n", s_first->trace.size());
  }
  static void TearDownTestSuite() {
    s_first.reset();
    s_repeat.reset();
    s_folder.reset();
  }

  // Folder of the first run, kept for the stored-data test and for the second run that reuses it.
  static inline std::unique_ptr<TempProgramFolder> s_folder;
  static inline std::unique_ptr<RunResult> s_first;
  static inline std::unique_ptr<RunResult> s_repeat;
};

TEST_F(WholeGameTest, AFreshStartGoesThroughAWholeGameToTheExit) { expectWholeGame(*s_first); }

TEST_F(WholeGameTest, TwoRunsOfTheSameScriptMatchStepForStep) {
  ASSERT_TRUE(s_repeat->childExited);
  EXPECT_EQ(s_repeat->reached, s_first->reached);
  EXPECT_EQ(s_repeat->facts, s_first->facts);
  ASSERT_EQ(s_repeat->trace.size(), s_first->trace.size());
  for (size_t i = 0; i < s_first->trace.size(); ++i) {
    const StepRecord& a = s_first->trace[i];
    const StepRecord& b = s_repeat->trace[i];
    // Stops at the first step whose states or frame differ and names that step.
    ASSERT_TRUE(a.appState == b.appState && a.returnState == b.returnState &&
                a.gameState == b.gameState && a.frameHash == b.frameHash)
        << "step " << i;
  }
  // Reached only when every step matched, so a mismatch here means the pictures changed.
  expectPinned("whole-game-240x320", framesHash(*s_first));
}

TEST_F(WholeGameTest, TheGameLeavesTheLanguageTheSettingsAndTheScoresBehind) {
  EXPECT_EQ(fileBytes(s_folder->path() / "langid"), std::string("\0\0\0\0", 4));
  // Record 1 of the CFG store holds the settings.
  const std::string record = firstRecord(s_folder->path() / "rms" / "CFG");
  const std::string unlocked = s_first->fact("unlockedAfterGame");
  const size_t levels = unlocked.size();
  ASSERT_GT(levels, 1u);
  // One unlock list each for sets A and B, plus one per pack; for example, 2 packs and 10 levels
  // give 4 lists and a record of 5 + 40 + 9 = 54 bytes.
  const size_t lists = 2 + std::stoul(s_first->fact("packs"));
  // Volumes, three options, lists A and B and one per pack, level set, pack, name length and
  // "BOT".
  ASSERT_EQ(record.size(), 5 + lists * levels + 1 + 4 + 1 + 3);
  EXPECT_EQ(record[3], 0) << "particles were switched off";
  EXPECT_EQ(record[4], 1) << "background objects stayed on";
  // List A comes right after the five leading bytes and must match the unlockedAfterGame digits,
  // with '1' stored as 1.
  for (size_t i = 0; i < levels; ++i) EXPECT_EQ(record[5 + i], unlocked[i] - '0') << i;
  // Every byte after the lists is fixed.
  EXPECT_EQ(record.substr(5 + lists * levels), std::string("\1\xFF\xFF\xFF\xFF\3BOT", 9));
  EXPECT_FALSE(fileBytes(s_folder->path() / "rms" / "hs").empty());
}

TEST_F(WholeGameTest, TheNextRunFindsWhatTheFirstStoredAndChangesNoStoredByte) {
  const std::filesystem::path rms = s_folder->path() / "rms";
  // The stores are read before the second run so its end state can be compared byte for byte.
  const std::string settings = fileBytes(rms / "CFG");
  const std::string scores = fileBytes(rms / "hs");
  const std::string keys = fileBytes(rms / "keys_ZelvarOndel");
  RunResult second = runInChild(DeviceProfile{}, s_folder->path(), kShortStepLimit, addSecondGame);
  ASSERT_TRUE(second.childExited);
  // With a stored language, the second run must not show the language screen.
  EXPECT_FALSE(second.reachedStage("language screen"));
  EXPECT_TRUE(second.reachedStage("exit confirmed"));
  EXPECT_EQ(second.fact("particlesOption"), "0");
  EXPECT_EQ(second.fact("particlesOff"), "1");
  EXPECT_EQ(second.fact("unlocked"), s_first->fact("unlockedAfterGame"));
  EXPECT_EQ(second.fact("playerName"), "BOT");
  EXPECT_EQ(second.fact("table"), s_first->fact("table"));
  EXPECT_EQ(fileBytes(rms / "CFG"), settings);
  EXPECT_EQ(fileBytes(rms / "hs"), scores);
  EXPECT_EQ(fileBytes(rms / "keys_ZelvarOndel"), keys);
}

// The same whole game at the two other screen sizes of the data set, side by side.
class OtherScreenTest : public ::testing::Test {
 protected:
  struct DeviceRun {
    const char* device;
    RunResult result;
  };
  struct Device {
    const char* device;
    const char* pin;
  };
  // This order fixes the order of s_runs, which the test relies on to pair each run with its pin.
  static constexpr Device kDevices[] = {{"pocketpc-vga", "whole-game-480x640"},
                                        {"smartphone", "whole-game-176x220"}};

  static void SetUpTestSuite() {
    // The folders are held until every child has finished and are removed when setup returns.
    std::vector<std::unique_ptr<TempProgramFolder>> folders;
    std::vector<PendingRun> pending;
    std::filesystem::create_directories(GAME_FRAMES_DIR);
    for (const Device& d : kDevices) {
      folders.push_back(std::make_unique<TempProgramFolder>());
      copyData(*folders.back());
      // Pictures of each screen size too, named after the device.
      const std::string frames = std::string(GAME_FRAMES_DIR) + "/" + d.device + "-";
      // Each device gets its own preset and a frames prefix named after it.
      pending.push_back(startInChild(*devicePreset(d.device), folders.back()->path(), kStepLimit,
                                     [frames](Script& s, RunFacts& f) { addFirstGame(s, f, frames); }));
    }
    for (size_t i = 0; i < pending.size(); ++i) {
      // Results are collected in start order, so s_runs[i] belongs to kDevices[i].
      s_runs.push_back({kDevices[i].device, finish(pending[i])});
      std::printf("The whole game at %s took %zu steps.\n", kDevices[i].device,
                  s_runs.back().result.trace.size());
    }
  }
  static void TearDownTestSuite() { s_runs.clear(); }

  static inline std::vector<DeviceRun> s_runs;
};

TEST_F(OtherScreenTest, AFreshStartGoesThroughAWholeGameToTheExit) {
  ASSERT_EQ(s_runs.size(), 2u);
  for (size_t i = 0; i < s_runs.size(); ++i) {
    SCOPED_TRACE(s_runs[i].device);
    expectWholeGame(s_runs[i].result);
    expectPinned(kDevices[i].pin, framesHash(s_runs[i].result));
  }
}

}  // namespace
}  // namespace game_test
