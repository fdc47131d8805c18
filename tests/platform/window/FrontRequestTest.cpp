// The running side of requests to bring a window to the front, in this process, with other
// processes' connections that send nothing: they neither hold up the loop nor pile up.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/input.h"
#include "platform/window.h"
#include "support/EnvironmentScope.h"
#include "support/FakeClockScope.h"
#include "support/TempProgramFolder.h"
#include "support/TestWindow.h"

namespace {

// A safety limit only.
constexpr Uint32 kSafetyMs = 60000;
// Passes of the loop, each a millisecond or more, while requests are served every few.
constexpr int kPasses = 50;

bool hungUp(int peer) {
  char byte;
  return recv(peer, &byte, 1, MSG_DONTWAIT) == 0;
}

// A window of this process, published where the test can reach its socket, and not in front.
class FrontRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_TRUE(platform::useSdlBackend());
    window = std::make_unique<TestWindow>(true, u"Owner");
    platform::injectActivation(false);
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      if (entry.path().extension() == ".socket") socketPath = entry.path().string();
    ASSERT_FALSE(socketPath.empty());
    ownSockets = openSockets();
  }
  void TearDown() override {
    for (int peer : peers) close(peer);
    window.reset();
    platform::useHeadlessBackend();
  }

  // A connection to the window's socket, as another process's request makes it.
  int connectPeer() {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    const int peer = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_EQ(connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    peers.push_back(peer);
    return peer;
  }
  void closePeer(int peer) {
    std::erase(peers, peer);
    close(peer);
  }
  static int openSockets() {
    int sockets = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code unreadable;
      const std::string target = std::filesystem::read_symlink(entry.path(), unreadable).string();
      sockets += target.starts_with("socket:");
    }
    return sockets;
  }
  void pump(int passes) {
    for (int pass = 0; pass < passes; ++pass) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
      SDL_Delay(1);
    }
  }
  bool pumpUntil(const std::function<bool()>& done) {
    for (Uint32 start = SDL_GetTicks(); !done(); pump(1))
      if (SDL_GetTicks() - start > kSafetyMs) return false;
    return true;
  }
  bool inFront() const { return GetForegroundWindow() == window->handle(); }

  FakeClockScope clock;
  TempProgramFolder folder;
  EnvironmentScope runtimeFolder{"XDG_RUNTIME_DIR", folder.path().c_str()};
  std::unique_ptr<TestWindow> window;
  std::string socketPath;
  int ownSockets = 0;
  std::vector<int> peers;
};

// A connection closed unsent goes at once; one that stays open without a request stays while
// the loop runs on, and goes once it has waited long on the program's clock.
TEST_F(FrontRequestTest, AConnectionWithoutARequestGoesWhenClosedOrLongSilent) {
  closePeer(connectPeer());
  pump(kPasses);
  EXPECT_EQ(openSockets(), ownSockets) << "a closed connection was kept";

  const int silent = connectPeer();
  pump(kPasses);
  EXPECT_EQ(openSockets(), ownSockets + 2) << "the silent connection and its accepted end";
  EXPECT_FALSE(hungUp(silent));
  clock.advance(60000);
  EXPECT_TRUE(pumpUntil([&] { return hungUp(silent); }));
  EXPECT_EQ(openSockets(), ownSockets + 1);
  EXPECT_FALSE(inFront());
}

// A flood of silent connections is cut to a bounded number, the oldest first, and a request
// that comes after it is served.
TEST_F(FrontRequestTest, AFloodOfSilentConnectionsIsBoundedAndARequestAfterItIsServed) {
  constexpr int kFlood = 200;
  for (int i = 0; i < kFlood; ++i) connectPeer();
  pump(kPasses);
  EXPECT_TRUE(hungUp(peers.front()));
  EXPECT_LT(openSockets() - ownSockets - kFlood, kFlood / 2) << "connections kept waiting";
  ASSERT_EQ(send(connectPeer(), "F", 1, MSG_NOSIGNAL), 1);
  EXPECT_TRUE(pumpUntil([&] { return inFront(); }));
}

}  // namespace
