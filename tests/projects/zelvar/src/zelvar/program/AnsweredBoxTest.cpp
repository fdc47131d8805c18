// A message box the player answers leaves the game running; closing its window afterwards ends
// the program with the code its main returns: 0 after a warning, 1 after an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "platform/input.h"
#include "platform/notices.h"
#include "projects/zelvar/src/zelvar/program/ChildRun.h"
#include "support/TempProgramFolder.h"
#include "support/ZipBuilder.h"
#include "zelvar/application/AppState.h"
#include "zelvar/application/Game.h"

namespace game_test {
namespace answered_box_test {

constexpr int32_t kStepLimit = 3000;
// Steps a closed window may take to end the program.
constexpr int32_t kClosingSteps = 3;

std::string builtData() {
  std::ifstream in(GAME_DATA, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Fire through the start-up screens and the sound prompt (sound on) to the main menu; there,
// once a box was shown and answered (the headless backend answers it at once), the window is
// closed as the player closes it.
void closeAfterABox(Script& script, RunFacts& facts) {
  auto presses = std::make_shared<int>(0);
  script
      .then({"main menu", [] { return zelvar::Game::s_appState == zelvar::STATE_MAIN_MENU; },
             [presses] {
               if ((*presses)++ % 8 == 0) tap(kKeyFire);
             }})
      .then({"box answered", [] { return !platform::messageBoxes().empty(); }, nullptr})
      .then({"window closed", [] { return false; },
             [&facts, closed = std::make_shared<bool>(false)] {
               if (*closed) return;
               *closed = true;
               std::string types;
               for (const platform::MessageBoxRecord& box : platform::messageBoxes()) {
                 if (!types.empty()) types += ',';
                 types += std::to_string(box.type);
               }
               facts.add("boxes", types);
               platform::injectClose();
             }});
}

TEST(AnsweredBoxTest, ClosingTheWindowAfterAnAnsweredBoxEndsWithTheBoxsExitCode) {
  struct Case {
    const char* what;
    std::function<void(const TempProgramFolder&)> damage;
    UINT boxType;
    const char* exitCode;
  };
  const Case cases[] = {
      {"a warning: \"rms\" a file",
       [](const TempProgramFolder& folder) { folder.writeFile("rms", "x"); }, MB_OK, "0"},
      {"an error: a tune that cannot be read",
       [](const TempProgramFolder& folder) {
         folder.writeFile("game.dat", withWrongCrc(builtData(), "snd/intro.mod"));
       },
       MB_ICONSTOP, "1"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    TempProgramFolder folder;
    std::filesystem::copy_file(GAME_DATA, folder.path() / "game.dat");
    test.damage(folder);
    const RunResult run = runInChild(DeviceProfile{}, folder.path(), kStepLimit, closeAfterABox);
    ASSERT_TRUE(run.childExited) << run.standardError;
    ASSERT_TRUE(run.reachedStage("box answered"));
    EXPECT_EQ(run.fact("boxes"), std::to_string(test.boxType));
    int32_t closedAt = 0;
    for (const auto& [name, step] : run.reached)
      if (name == "box answered") closedAt = step;
    EXPECT_LE(static_cast<int32_t>(run.trace.size()), closedAt + kClosingSteps)
        << "the close ended the program";
    EXPECT_EQ(run.fact("exit code"), test.exitCode);
  }
}

}  // namespace answered_box_test
}  // namespace game_test
