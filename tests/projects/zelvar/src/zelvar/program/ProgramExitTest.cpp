// The game program itself, started as a user starts it, under SDL's dummy drivers: what it says
// on standard error and the exit code it ends with, when it cannot start and when it is asked to
// end by a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "common/io/DArchive.h"
#include "platform/notices.h"
#include "support/Narrow.h"
#include "support/Patience.h"
#include "support/TempProgramFolder.h"
#include "support/ZipBuilder.h"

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

// Whether the child `pid` ends within the safety limit; its wait status in `status`.
bool ends(pid_t pid, int& status) {
  return eventually([&] { return waitpid(pid, &status, WNOHANG) == pid; });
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
  // program as they are by default, whatever this process does with them. With `go`, the child
  // waits for a byte on that pipe first. Without `dummyVideo` SDL looks for a real display, and
  // DISPLAY is `display` (null: unset).
  static pid_t start(const char* device, int go = -1, bool dummyVideo = true,
                     const char* display = nullptr) {
    const pid_t pid = fork();
    if (pid == 0) {
      char byte;
      if (go >= 0 && read(go, &byte, 1) != 1) _exit(125);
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

  // A program that has not ended within the safety limit is killed: exit code -1.
  static Ending wait(pid_t pid) {
    int status = 0;
    if (!ends(pid, status)) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileText(errorsFile())};
  }

  static Ending run(const char* device) { return wait(start(device)); }

  static std::filesystem::path errorsFile() { return s_folder->path() / "stderr.txt"; }

  static inline std::unique_ptr<TempProgramFolder> s_folder;
};

// The entries counted by the end record of `zip`.
uint16_t entryCount(const std::string& zip) {
  const size_t end = zip.rfind(std::string("PK\x05\x06", 4));
  return static_cast<uint16_t>(static_cast<uint8_t>(zip[end + 8]) |
                               static_cast<uint8_t>(zip[end + 9]) << 8);
}

constexpr char kUnreadable[] = "Error! The game data \"game.dat\" is missing or cannot be read.\n";

// A pipe in place of the data would hold the program in its open for good, deaf to signals.
TEST_F(ProgramExitTest, DataThatCannotBeReadIsToldAndEndsWithAFailure) {
  enum class Kind { Missing, Bytes, Pipe, Device };
  struct Case {
    const char* name;
    Kind kind;
    std::string data = {};
  };
  const std::string whole = fileText(GAME_DATA);
  const Case cases[] = {
      {"missing", Kind::Missing},
      {"truncated", Kind::Bytes, whole.substr(0, whole.size() / 2)},
      {"not an archive", Kind::Bytes, std::string(4096, 'x')},
      // A directory that holds more records than its end record counts.
      {"no entries counted", Kind::Bytes, withEntriesCounted(whole, 0)},
      {"half the entries counted", Kind::Bytes, withEntriesCounted(whole, entryCount(whole) / 2)},
      {"a pipe", Kind::Pipe},
      {"a device", Kind::Device},
  };
  const std::filesystem::path data = s_folder->path() / "game.dat";
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::filesystem::remove(data);
    if (test.kind == Kind::Bytes) writeData(test.data);
    if (test.kind == Kind::Pipe) {
      ASSERT_EQ(mkfifo(data.c_str(), 0600), 0);
    }
    if (test.kind == Kind::Device) std::filesystem::create_symlink("/dev/zero", data);
    const Ending ending = wait(start(nullptr));
    EXPECT_EQ(ending.exitCode, 1);
    EXPECT_EQ(ending.standardError, kUnreadable);
  }
  std::filesystem::remove(data);
}

// The real data with one name changed in place: its entries and their checksums stay as they are.
std::string withEntryRenamed(std::string zip, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = zip.find(from, at)) != std::string::npos; at += to.size())
    zip.replace(at, from.size(), to);
  return zip;
}

// An archive with no screen's data at all is not a data set that leaves this screen out: it is
// damaged data, named as such; so is the screen's data when it claims more than it may hold.
TEST_F(ProgramExitTest, AnArchiveWithoutAnyScreensDataIsDamagedData) {
  struct Case {
    const char* name;
    std::string data;
  };
  const Case cases[] = {
      {"an empty zip", std::string("PK\x05\x06", 4) + std::string(18, '\0')},
      {"an unrelated zip", ZipBuilder().add({.name = "readme.txt", .data = "hello"}).build()},
      {"the screen's data claiming 4 GB",
       withClaimedSize(fileText(GAME_DATA), "240x320.dat", 0xF0000000)},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    writeData(test.data);
    const Ending ending = wait(start(nullptr));
    EXPECT_EQ(ending.exitCode, 1);
    EXPECT_EQ(ending.standardError,
              "Error! The game data \"game.dat\" is damaged: \"240x320.dat\" cannot be read.\n");
  }
}

// Data for other screens only: the refusal page, and an exit code that tells the failure.
TEST_F(ProgramExitTest, AScreenTheDataLeavesOutIsRefusedWithAFailureCode) {
  writeData(withEntryRenamed(fileText(GAME_DATA), "240x320.dat", "240x399.dat"));
  const Ending ending = wait(start(nullptr));
  EXPECT_EQ(ending.exitCode, 1);
  EXPECT_EQ(ending.standardError, "");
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
    const Ending ending = wait(start(nullptr, -1, false, display));
    EXPECT_EQ(ending.exitCode, 1);
    EXPECT_NE(ending.standardError.find("zelvar: no display could be opened"), std::string::npos)
        << ending.standardError;
  }
}

// Sends `signal` to the program and waits for it to end: its exit code, or -1 when a signal
// ended it or it kept running.
int stop(pid_t pid, int signal) {
  kill(pid, signal);
  int status = 0;
  if (!ends(pid, status)) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << "the program kept running";
    return -1;
  }
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    EXPECT_TRUE(eventually([&] { return (caughtSignals(pid) & bit) != 0; }));
    EXPECT_EQ(stop(pid, test.signal), 0);
    EXPECT_EQ(fileText(errorsFile()), "");
  }
}

// The built data set without the start message, which waits for a key: an unattended start
// goes on to loading and saving the settings.
std::string dataWithoutStartMessage() {
  using tqm::lang::DPtr;
  using tqm::lang::DString;
  ZipBuilder zip;
  DPtr<tqm::io::DArchive> archive = tqm::io::DArchive::open(u"game.dat", u"");
  DPtr<tqm::util::DVector> names = archive->entryNames();
  for (int32_t i = 0; i < names->size(); ++i) {
    DPtr<DString> name = static_cast<DString*>(names->elementAt(i));
    DPtr<tqm::io::DInputStream> in = archive->openEntry(name);
    std::string bytes;
    int8_t chunk[65536];
    for (int32_t got; (got = in->read(chunk, sizeof chunk)) > 0;)
      bytes.append(reinterpret_cast<const char*>(chunk), static_cast<size_t>(got));
    if (name->equals(u"dat/options.dat")) {
      const size_t flag = bytes.find("SHOW_START_MESSAGE=1");
      if (flag != std::string::npos) bytes[flag + 19] = '0';
    }
    zip.add({.name = narrow(name->view()), .data = bytes, .method = 0});
  }
  return zip.build();
}

// A warning leaves the game running; the player closes it as usual and it ends with 0. The
// warning is in the language chosen.
TEST_F(ProgramExitTest, AfterAWarningANormalCloseEndsWithZero) {
  struct Case {
    const char* name;
    const char* file;  // beside the program
    std::string bytes;
    char language;  // chosen in an earlier run: 0 English, 1 German
    std::string told;
  };
  const Case cases[] = {
      {"\"rms\" a file", "rms", "x", 0,
       "Warning Settings and high scores cannot be saved: \"rms\" beside the game is a file, not a "
       "folder. The game goes on without saving them.\n"},
      {"damaged settings", "rms/CFG", "damaged", 0,
       "Warning The saved settings and unlocked levels were damaged and have been reset; the "
       "damaged file is kept as \"rms/CFG.damaged\".\n"},
      {"\"rms\" a file, in German", "rms", "x", 1,
       "Warnung Einstellungen und Bestenliste können nicht gespeichert werden: \"rms\" neben dem "
       "Spiel ist eine Datei, kein Ordner. Das Spiel läuft weiter, ohne sie zu speichern.\n"},
  };
  std::filesystem::copy_file(GAME_DATA, s_folder->path() / "game.dat",
                             std::filesystem::copy_options::overwrite_existing);
  writeData(dataWithoutStartMessage());
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::ofstream(s_folder->path() / "langid", std::ios::binary)
        << std::string(3, '\0') + test.language;
    std::filesystem::remove_all(s_folder->path() / "rms");
    std::filesystem::create_directories((s_folder->path() / test.file).parent_path());
    std::ofstream(s_folder->path() / test.file, std::ios::binary) << test.bytes;
    std::ofstream(errorsFile(), std::ios::trunc);
    const pid_t pid = start(nullptr);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(eventually([&] { return !fileText(errorsFile()).empty(); }));
    EXPECT_EQ(stop(pid, SIGTERM), 0);
    EXPECT_EQ(fileText(errorsFile()), test.told);
  }
  std::filesystem::remove_all(s_folder->path() / "rms");
  std::filesystem::remove(s_folder->path() / "langid");
}

// Two starts in one folder at the same moment: one game runs, the other brings it to the front
// and ends at once; the one that runs ends as usual when asked to.
TEST_F(ProgramExitTest, OfTwoStartsAtTheSameMomentExactlyOneRuns) {
  using namespace std::chrono_literals;
  std::filesystem::copy_file(GAME_DATA, s_folder->path() / "game.dat",
                             std::filesystem::copy_options::overwrite_existing);
  constexpr int kPairs = 3;
  for (int pair = 0; pair < kPairs; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    int go[2];
    ASSERT_EQ(pipe2(go, O_CLOEXEC), 0);
    const pid_t pids[2] = {start(nullptr, go[0]), start(nullptr, go[0])};
    close(go[0]);
    ASSERT_EQ(write(go[1], "gg", 2), 2);
    close(go[1]);
    int ended = -1;
    int status = 0;
    eventually([&] {
      for (int k = 0; k < 2 && ended < 0; ++k)
        if (waitpid(pids[k], &status, WNOHANG) == pids[k]) ended = k;
      return ended >= 0;
    });
    if (ended < 0) {
      for (pid_t pid : pids) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
      ADD_FAILURE() << "both games run";
      continue;
    }
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    const pid_t survivor = pids[1 - ended];
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(waitpid(survivor, &status, WNOHANG), 0) << "no game runs";
    kill(survivor, SIGTERM);
    const Ending ending = wait(survivor);
    EXPECT_EQ(ending.exitCode, 0);
    EXPECT_EQ(ending.standardError, "");
  }
}

}  // namespace program_exit_test
}  // namespace game_test
