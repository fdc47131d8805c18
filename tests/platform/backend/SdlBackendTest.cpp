#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/gdi.h"
#include "platform/screen.h"
#include "platform/time.h"
#include "support/EnvironmentScope.h"
#include "support/FakeClockScope.h"
#include "support/FreshChildren.h"
#include "support/Patience.h"
#include "support/SdlEvents.h"
#include "support/TestWindow.h"

// A smoke run: SDL's dummy video driver opens the window and takes frames.
TEST(SdlBackendTest, OpensAWindowAndPresentsFrames) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  ASSERT_TRUE(platform::useSdlBackend());
  TestWindow window;
  HDC dc = GetDC(window.handle());
  HDC memory = CreateCompatibleDC(dc);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, -2, 1, 16, BI_RGB, 0, 0, 0, 0, 0};
  void* bits;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  SelectObject(memory, bitmap);
  EXPECT_TRUE(BitBlt(dc, 0, 0, 2, 2, memory, 0, 0, SRCCOPY));
  EXPECT_EQ(platform::pushedFrames(), 1u);
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  ReleaseDC(window.handle(), dc);
  DeleteDC(memory);
  DeleteObject(bitmap);
  platform::useHeadlessBackend();
}

namespace {

// Pumps the window's messages until one of `kind` has come; its lParam, or nothing when none
// came.
std::optional<LPARAM> awaitMessage(UINT kind) {
  const bool came = eventually([kind] {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    return !TestWindow::messagesOf(kind).empty();
  });
  if (!came) return std::nullopt;
  return TestWindow::messagesOf(kind).front().lParam;
}

}  // namespace

// A click as fast as a desktop mouse makes it still touches the screen for a while, at the
// screen point under the pointer, the window's scale taken out.
TEST(SdlBackendTest, AQuickClickIsATouchThatLasts) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  ASSERT_TRUE(platform::useSdlBackend());
  TestWindow window;
  SetForegroundWindow(window.handle());
  SDL_DisplayMode desktop;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
  const int scale = std::max(1, std::min(desktop.w / 240, desktop.h / 320));
  TestWindow::messages().clear();
  const Uint32 before = SDL_GetTicks();
  pushSdlButton(SDL_MOUSEBUTTONDOWN, 100 * scale + scale - 1, 200 * scale);
  pushSdlButton(SDL_MOUSEBUTTONUP, 100 * scale + scale - 1, 200 * scale);
  std::optional<LPARAM> press = awaitMessage(WM_LBUTTONDOWN);
  ASSERT_TRUE(press);
  EXPECT_EQ(*press, LPARAM{200 << 16 | 100});
  std::optional<LPARAM> release = awaitMessage(WM_LBUTTONUP);
  ASSERT_TRUE(release);
  EXPECT_GE(SDL_GetTicks() - before, 100u) << "the release waited";
  EXPECT_EQ(*release, LPARAM{200 << 16 | 100});
  platform::useHeadlessBackend();
}

namespace {

// The compose table named to the process each time SDL took memory while the video started.
struct ComposeTableSeen {
  static inline SDL_malloc_func malloc = nullptr;
  static inline SDL_calloc_func calloc = nullptr;
  static inline SDL_realloc_func realloc = nullptr;
  static inline SDL_free_func free = nullptr;
  static inline std::vector<std::string> names;

  static void note() {
    const char* name = std::getenv("XCOMPOSEFILE");
    names.emplace_back(name ? name : "(none)");
  }
  static void* noteMalloc(size_t size) { return note(), malloc(size); }
  static void* noteCalloc(size_t count, size_t size) { return note(), calloc(count, size); }
  static void* noteRealloc(void* block, size_t size) { return note(), realloc(block, size); }
};

}  // namespace

// Input methods read the locale's whole compose table as SDL's video starts, which the program
// never uses: SDL starts with an empty one unless the user named their own, and the name does
// not outlive the start.
TEST(SdlBackendTest, VideoStartsWithoutTheLocalesComposeTable) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  struct Case {
    const char* user;
    const char* whileStarting;
  };
  for (const Case& c : {Case{nullptr, "/dev/null"}, Case{"/home/user/.XCompose", "/home/user/.XCompose"}}) {
    SCOPED_TRACE(c.user ? c.user : "no table named");
    if (c.user)
      setenv("XCOMPOSEFILE", c.user, 1);
    else
      unsetenv("XCOMPOSEFILE");
    SDL_GetMemoryFunctions(&ComposeTableSeen::malloc, &ComposeTableSeen::calloc,
                           &ComposeTableSeen::realloc, &ComposeTableSeen::free);
    ComposeTableSeen::names.clear();
    SDL_SetMemoryFunctions(ComposeTableSeen::noteMalloc, ComposeTableSeen::noteCalloc,
                           ComposeTableSeen::noteRealloc, ComposeTableSeen::free);
    const bool started = platform::useSdlBackend();
    SDL_SetMemoryFunctions(ComposeTableSeen::malloc, ComposeTableSeen::calloc,
                           ComposeTableSeen::realloc, ComposeTableSeen::free);
    ASSERT_TRUE(started);
    ASSERT_FALSE(ComposeTableSeen::names.empty());
    EXPECT_EQ(ComposeTableSeen::names.front(), c.whileStarting);
    const char* after = std::getenv("XCOMPOSEFILE");
    EXPECT_STREQ(after, c.user);
    platform::useHeadlessBackend();
  }
  unsetenv("XCOMPOSEFILE");
}

// With no display to open, SDL would fall back to a driver that shows nothing, and the program
// would run on with no window: the backend refuses that unless such a driver was asked for.
TEST(SdlBackendTest, WithoutADisplayNoWindowOpensUnlessAnInvisibleDriverIsAskedFor) {
  struct Case {
    const char* name;
    const char* display;
    const char* driver;
    bool opens;
  };
  const Case cases[] = {
      {"no display named", nullptr, nullptr, false},
      {"a display without a server", ":4321", nullptr, false},
      {"the dummy driver asked for", nullptr, "dummy", true},
      {"the offscreen driver asked for", nullptr, "offscreen", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnvironmentScope display("DISPLAY", c.display);
    EnvironmentScope wayland("WAYLAND_DISPLAY", nullptr);
    EnvironmentScope driver("SDL_VIDEODRIVER", c.driver);
    EXPECT_EQ(platform::useSdlBackend(), c.opens);
    platform::useHeadlessBackend();
  }
}

namespace {

// An X display that takes each connection and closes it, at once or after `delay` on the
// platform clock, as a server in the middle of a reset does. It listens in the abstract socket
// namespace, where the X client library looks first, so nothing is made on disk.
class RefusingDisplay {
 public:
  explicit RefusingDisplay(std::chrono::milliseconds delay = {})
      : m_socket(socket(AF_UNIX, SOCK_STREAM, 0)) {
    for (m_number = 40000 + getpid() % 20000;; ++m_number) {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      const std::string path = "/tmp/.X11-unix/X" + std::to_string(m_number);
      path.copy(address.sun_path + 1, path.size());
      if (bind(m_socket, reinterpret_cast<sockaddr*>(&address),
               offsetof(sockaddr_un, sun_path) + 1 + path.size()) == 0)
        break;
    }
    listen(m_socket, 8);
    m_refusing = std::thread([this, delay] {
      pollfd waiting{m_socket, POLLIN, 0};
      while (!m_done) {
        if (poll(&waiting, 1, 20) <= 0) continue;
        const int connection = accept(m_socket, nullptr, nullptr);
        if (connection < 0) continue;
        platform::currentClock().sleep(static_cast<uint32_t>(delay.count()));
        // Counted before the client can learn of the refusal, so that a count read once the
        // start has given up holds every refusal it met.
        ++m_refused;
        close(connection);
      }
    });
  }
  ~RefusingDisplay() {
    m_done = true;
    m_refusing.join();
    close(m_socket);
  }
  RefusingDisplay(const RefusingDisplay&) = delete;
  RefusingDisplay& operator=(const RefusingDisplay&) = delete;

  std::string name() const { return ":" + std::to_string(m_number); }
  int refused() const { return m_refused; }

 private:
  int m_socket;
  int m_number = 0;
  std::atomic<bool> m_done{false};
  std::atomic<int> m_refused{0};
  std::thread m_refusing;
};

}  // namespace

// A server refuses connections for a moment while it resets, so a refusal is tried again, for a
// second or, where a refusal itself takes that long, a few times. The pauses between tries last
// 100 ms each, so a second holds at most eleven tries, and a user without a display hears of it
// a second after the start, or three refusals and two pauses after it.
TEST(SdlBackendTest, ARefusingDisplayIsTriedAgainBeforeTheStartGivesUp) {
  using namespace std::chrono_literals;
  struct Case {
    const char* name;
    std::chrono::milliseconds delay;
    int leastTries;
    int mostTries;
    std::chrono::microseconds mostTime;
  };
  const Case cases[] = {
      {"refused at once", 0ms, 3, 11, 1s + 100ms},
      {"refused after more than a second", 1100ms, 3, 3, 3 * 1100ms + 2 * 100ms},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeClockScope clock;
    RefusingDisplay refusing(c.delay);
    EnvironmentScope display("DISPLAY", refusing.name().c_str());
    EnvironmentScope wayland("WAYLAND_DISPLAY", nullptr);
    EnvironmentScope driver("SDL_VIDEODRIVER", nullptr);
    const uint64_t startedAt = clock.clock().elapsedMicroseconds();
    EXPECT_FALSE(platform::useSdlBackend());
    const uint64_t took = clock.clock().elapsedMicroseconds() - startedAt;
    EXPECT_GE(took, 1000000u) << "gave up too soon";
    EXPECT_LE(took, static_cast<uint64_t>(c.mostTime.count())) << "kept trying too long";
    EXPECT_GE(refusing.refused(), c.leastTries);
    EXPECT_LE(refusing.refused(), c.mostTries);
    platform::useHeadlessBackend();
  }
}

// The X client library writes on its connection unguarded, so a display that drops it just
// before a write, as one does while it resets, would end the program by SIGPIPE without a word;
// so would standard error into a closed pipe. Whatever comes of it, a start of the display leaves
// such writes failing instead. Told in a child, from that signal's default, which the signal
// would end.
TEST(SdlBackendTest, AfterTheDisplayStartsAWriteIntoAClosedPipeFailsWithoutEndingTheProgram) {
  struct Case {
    const char* name;
    const char* driver;
    bool starts;
  };
  const Case cases[] = {
      {"a display closing each connection", nullptr, false},
      {"the dummy driver", "dummy", true},
  };
  FreshChildren fresh;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          signal(SIGPIPE, SIG_DFL);
          FakeClockScope clock;  // the pauses between tries need not be waited for
          RefusingDisplay closing;
          unsetenv("WAYLAND_DISPLAY");
          setenv("DISPLAY", closing.name().c_str(), 1);
          if (c.driver)
            setenv("SDL_VIDEODRIVER", c.driver, 1);
          else
            unsetenv("SDL_VIDEODRIVER");
          if (platform::useSdlBackend() != c.starts) _exit(1);
          int broken[2];
          if (pipe(broken) != 0) _exit(2);
          close(broken[0]);
          _exit(write(broken[1], "x", 1) == -1 && errno == EPIPE ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

// Without XDG_RUNTIME_DIR the Wayland client library complains at each try of the start: the
// user reads it once. Told in a child, whose standard error is kept.
TEST(SdlBackendTest, ARefusedStartTellsOfAMissingRuntimeDirectoryOnce) {
  const auto toldOnce = [](const std::string& told) {
    size_t complaints = 0;
    for (size_t at = 0; (at = told.find("XDG_RUNTIME_DIR", at)) != std::string::npos; ++at)
      ++complaints;
    return complaints <= 1;
  };
  FreshChildren fresh;
  EXPECT_EXIT(
      {
        RefusingDisplay refusing;
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        setenv("DISPLAY", refusing.name().c_str(), 1);
        if (platform::useSdlBackend()) _exit(1);
        _exit(refusing.refused() >= 3 ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), ::testing::Truly(toldOnce));
}
