#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/gdi.h"
#include "platform/screen.h"
#include "support/EnvironmentScope.h"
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

// Pumps the window's messages until one of `kind` has come; its lParam, or nothing after a
// second.
std::optional<LPARAM> awaitMessage(UINT kind) {
  for (const Uint32 start = SDL_GetTicks(); SDL_GetTicks() - start < 1000; SDL_Delay(1)) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    std::vector<RecordedMessage> found = TestWindow::messagesOf(kind);
    if (!found.empty()) return found.front().lParam;
  }
  return std::nullopt;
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
