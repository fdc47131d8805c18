// The game program itself, started as a user starts it, under SDL's dummy drivers: what it says
// on standard error and the exit code it ends with, when it cannot start.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/notices.h"
#include "support/TempProgramFolder.h"

namespace game_test {
namespace program_exit_test {

struct Ending {
  int exitCode = -1;  // -1: did not exit by itself
  std::string standardError;
};

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One copy of the program for the suite: it finds "game.dat" beside itself.
class ProgramExitTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_folder = std::make_unique<TempProgramFolder>();
    std::filesystem::copy_file(ZELVAR_PROGRAM, program());
  }
  static void TearDownTestSuite() { s_folder.reset(); }

  static std::filesystem::path program() { return s_folder->path() / "zelvar"; }

  static void writeData(const std::string& bytes) {
    std::ofstream(s_folder->path() / "game.dat", std::ios::binary) << bytes;
  }

  // Runs the program with VEXEL_DEVICE set to `device` (null: unset).
  static Ending run(const char* device) {
    const std::filesystem::path errors = s_folder->path() / "stderr.txt";
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      unsetenv(platform::kDebugLogVariable);
      if (device)
        setenv("VEXEL_DEVICE", device, 1);
      else
        unsetenv("VEXEL_DEVICE");
      if (!freopen(errors.c_str(), "w", stderr)) _exit(126);
      execl(program().c_str(), "zelvar", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileText(errors)};
  }

  static inline std::unique_ptr<TempProgramFolder> s_folder;
};

constexpr char kUnreadable[] = "Error! The game data \"game.dat\" is missing or cannot be read.\n";

TEST_F(ProgramExitTest, DataThatCannotBeReadIsToldAndEndsWithAFailure) {
  struct Case {
    const char* name;
    std::string data;  // "-": no file
  };
  const std::string whole = fileText(GAME_DATA);
  const Case cases[] = {
      {"missing", "-"},
      {"truncated", whole.substr(0, whole.size() / 2)},
      {"not an archive", std::string(4096, 'x')},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::filesystem::remove(s_folder->path() / "game.dat");
    if (test.data != "-") writeData(test.data);
    const Ending ending = run(nullptr);
    EXPECT_EQ(ending.exitCode, 1);
    EXPECT_EQ(ending.standardError, kUnreadable);
  }
}

TEST_F(ProgramExitTest, AnUnknownDeviceNameListsTheNamesAndNamesTakeAnyCase) {
  std::filesystem::remove(s_folder->path() / "game.dat");
  EXPECT_EQ(run("Nokia").standardError,
            std::string("VEXEL_DEVICE=Nokia names no device (the devices: pocketpc, pocketpc-vga, "
                        "smartphone); using \"pocketpc\"\n") +
                kUnreadable);
  EXPECT_EQ(run("SmartPhone").standardError, kUnreadable);
}

}  // namespace program_exit_test
}  // namespace game_test
