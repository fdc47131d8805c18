#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/TempProgramFolder.h"

namespace {

// A test process killed before it removes its folder (a time limit, a crash) leaves the folder
// to the next one made, which removes it; the folders of live processes stay.
TEST(TempProgramFolderTest, TheFolderOfAKilledProcessGoesWhenTheNextIsMade) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    TempProgramFolder folder;
    folder.writeFile("game.dat", "data");
    const std::string path = folder.path().string();
    if (write(ready[1], path.data(), path.size()) != static_cast<ssize_t>(path.size())) _exit(1);
    close(ready[1]);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char buffer[4096];
  const ssize_t size = read(ready[0], buffer, sizeof buffer);
  close(ready[0]);
  ASSERT_GT(size, 0);
  const std::filesystem::path killedFolder(std::string(buffer, static_cast<size_t>(size)));

  TempProgramFolder whileAlive;
  EXPECT_TRUE(std::filesystem::exists(killedFolder)) << "a live process keeps its folder";
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  TempProgramFolder next;
  EXPECT_FALSE(std::filesystem::exists(killedFolder));
  EXPECT_TRUE(std::filesystem::exists(whileAlive.path()));
}

}  // namespace
