// A start-up that fails on damaged data leaves nothing half-drawn behind its message: neither the
// host's splash nor a screen begun stays in the window, which is black.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "projects/zelvar/src/zelvar/program/ChildRun.h"
#include "support/TempProgramFolder.h"
#include "support/ZipBuilder.h"

namespace game_test {
namespace start_up_failure_test {

constexpr int32_t kStepLimit = 100;

TEST(StartUpFailureTest, TheWindowBehindTheMessageIsBlack) {
  std::ifstream in(GAME_DATA, std::ios::binary);
  const std::string data(std::istreambuf_iterator<char>(in), {});
  for (const char* entry : {"dat/options.dat", "lang.dat", "240x320.dat"}) {
    SCOPED_TRACE(entry);
    TempProgramFolder folder;
    folder.writeFile("game.dat", withWrongCrc(data, entry));
    const RunResult run =
        runInChild(DeviceProfile{}, folder.path(), kStepLimit, [](Script&, RunFacts&) {});
    ASSERT_TRUE(run.childExited) << run.standardError;
    EXPECT_EQ(run.fact("exit code"), "1");
    EXPECT_EQ(run.fact("lit pixels"), "0");
  }
}

}  // namespace start_up_failure_test
}  // namespace game_test
