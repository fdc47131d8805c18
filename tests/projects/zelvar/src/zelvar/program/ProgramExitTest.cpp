// The game program itself, started as a user starts it, under SDL's dummy drivers: what it says
// on standard error and the exit code it ends with, when it cannot start and when it is asked to
// end by a signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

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

  // Starts the program with VEXEL_DEVICE set to `device` (null: unset), the signals that end a
  // program as they are by default, whatever this process does with them. Without
  // `dummyVideo` SDL looks for a real display, and DISPLAY is `display` (null: unset).
  static pid_t start(const char* device, bool dummyVideo = true, const char* display = nullptr) {
    const pid_t pid = fork();
    if (pid == 0) {
      if (dummyVideo) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
      } else {
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("WAYLAND_DISPLAY");
        if (display)
          setenv("DISPLAY", display, 1);
        else
          unsetenv("DISPLAY");
      }
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      unsetenv(platform::kDebugLogVariable);
      if (device)
        setenv("VEXEL_DEVICE", device, 1);
      else
        unsetenv("VEXEL_DEVICE");
      for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::signal(signal, SIG_DFL);
      if (!freopen(errorsFile().c_str(), "w", stderr)) _exit(126);
      execl(program().c_str(), "zelvar", static_cast<char*>(nullptr));
      _exit(127);
    }
    return pid;
  }

  static Ending wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileText(errorsFile())};
  }

  static Ending run(const char* device) { return wait(start(device)); }

  // Whether the program of `pid` ended within 30 seconds; one that did not is killed.
  static bool endsInTime(pid_t pid, int& status) {
    using namespace std::chrono_literals;
    pid_t ended = 0;
    for (int i = 0; i < 3000 && (ended = waitpid(pid, &status, WNOHANG)) == 0; ++i)
      std::this_thread::sleep_for(10ms);
    if (ended == pid) return true;
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
  }

  static std::filesystem::path errorsFile() { return s_folder->path() / "stderr.txt"; }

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

// Without a display there is no window to show anything in, a message box included: the
// program says so on standard error and ends with a failure instead of running on unseen.
TEST_F(ProgramExitTest, NoDisplayIsToldAndEndsWithAFailure) {
  std::filesystem::copy_file(GAME_DATA, s_folder->path() / "game.dat",
                             std::filesystem::copy_options::overwrite_existing);
  for (const char* display : {static_cast<const char*>(nullptr), ":4321"}) {
    SCOPED_TRACE(display ? display : "DISPLAY unset");
    int status = 0;
    ASSERT_TRUE(endsInTime(start(nullptr, false, display), status)) << "the program kept running";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    const std::string said = fileText(errorsFile());
    EXPECT_NE(said.find("zelvar: no display could be opened"), std::string::npos) << said;
  }
}

// The signals a process of `pid` catches, from /proc.
uint64_t caughtSignals(pid_t pid) {
  std::istringstream status(fileText("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigCgt:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16);
  return 0;
}

// Asked to end from outside while it starts, the program ends as a closed window ends it: by
// itself, with code 0 and nothing on standard error (a crash or a leak would show there).
TEST_F(ProgramExitTest, TermInterruptAndHangupEndTheProgramAsClosingItsWindowDoes) {
  using namespace std::chrono_literals;
  struct Case {
    const char* name;
    int signal;
  };
  const Case cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
  std::filesystem::copy_file(GAME_DATA, s_folder->path() / "game.dat",
                             std::filesystem::copy_options::overwrite_existing);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const pid_t pid = start(nullptr);
    ASSERT_GT(pid, 0);
    const uint64_t bit = uint64_t{1} << (test.signal - 1);
    // Until the program takes the signal, it would simply kill it.
    for (int i = 0; i < 3000 && !(caughtSignals(pid) & bit); ++i) std::this_thread::sleep_for(10ms);
    kill(pid, test.signal);
    int status = 0;
    if (!endsInTime(pid, status)) {
      ADD_FAILURE() << "the program kept running";
      continue;
    }
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    EXPECT_EQ(fileText(errorsFile()), "");
  }
}

}  // namespace program_exit_test
}  // namespace game_test
