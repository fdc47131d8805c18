#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "backend/backend.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "platform/gdi.h"
#include "platform/gx.h"
#include "platform/hardware.h"
#include "platform/module.h"
#include "support/DisplayDeviceScope.h"
#include "support/PanelMemory.h"
#include "support/Patience.h"
#include "support/SdlEvents.h"
#include "support/SdlRefresh.h"
#include "support/TestWindow.h"

namespace {

constexpr uint16_t kBlue = 0x001F;
constexpr uint16_t kRed = 0xF800;

// The window the backend opened last.
SDL_Window* newestWindow() {
  SDL_Window* newest = nullptr;
  for (Uint32 id = 1; id < 1000; ++id)
    if (SDL_Window* window = SDL_GetWindowFromID(id)) newest = window;
  return newest;
}

// The backend's window for the device in scope, and how many window pixels wide a panel pixel is.
struct ShownWindow {
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;
  int scale = 0;
};

void openShownWindow(int panelWidth, ShownWindow& shown) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  ASSERT_TRUE(platform::useSdlBackend());
  shown.window = newestWindow();
  ASSERT_TRUE(shown.window);
  shown.surface = SDL_GetWindowSurface(shown.window);
  ASSERT_TRUE(shown.surface);
  shown.scale = shown.surface->w / panelWidth;
  ASSERT_GE(shown.scale, 1);
}

// Serves the window's messages, the device's clock moved on a refresh period each time, until
// `shown` holds; false when it never does.
template <class Condition>
bool pumpUntil(FakeClockScope& clock, Condition shown) {
  return eventually([&] {
    clock.advance(kSdlRefreshMilliseconds);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    return shown();
  });
}

// A panel colour as SDL's blitter widens an RGB565 picture (its table differs from SDL_GetRGB's).
Uint32 expected(uint16_t colour) {
  Uint32 wide = 0;
  SDL_ConvertPixels(1, 1, SDL_PIXELFORMAT_RGB565, &colour, 2, SDL_PIXELFORMAT_RGB888, &wide, 4);
  return wide & 0xFFFFFF;
}

// The colour the window shows at a window pixel.
Uint32 shownAt(SDL_Surface* surface, int x, int y) {
  const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
  Uint32 pixel = 0;
  std::memcpy(&pixel, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
  Uint8 r, g, b;
  SDL_GetRGB(pixel, surface->format, &r, &g, &b);
  return static_cast<Uint32>(r << 16 | g << 8 | b);
}

// The first rows of the panel memory, as each way of reaching it hands them to the program.
uint8_t* rawFrameBuffer(HWND) {
  HDC screen = GetDC(nullptr);
  RawFrameBufferInfo info{};
  ExtEscape(screen, GETRAWFRAMEBUFFER, 0, nullptr, sizeof info, &info);
  ReleaseDC(nullptr, screen);
  return static_cast<uint8_t*>(info.pFramePointer);
}

uint8_t* gxInfoBuffer(HWND) {
  HDC screen = GetDC(nullptr);
  GXDeviceInfo info{};
  info.Version = 100;
  ExtEscape(screen, GETGXINFO, 0, nullptr, sizeof info, &info);
  ReleaseDC(nullptr, screen);
  return static_cast<uint8_t*>(info.pvFrameBuffer);
}

// Kept after GXEndDraw, as a driver that finds the frame buffer once does.
uint8_t* gxDrawBuffer(HWND window) {
  HMODULE gx = LoadLibraryW(u"gx.dll");
  auto call = [gx](const char16_t* name) { return GetProcAddressW(gx, name); };
  reinterpret_cast<GXOpenDisplayProc>(call(gx::kOpenDisplay))(window, GX_FULLSCREEN);
  auto* drawn = static_cast<uint8_t*>(reinterpret_cast<GXBeginDrawProc>(call(gx::kBeginDraw))());
  reinterpret_cast<int (*)()>(call(gx::kEndDraw))();
  return drawn;
}

uint8_t* mappedFrame(HWND) {
  void* reserved = VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_NOACCESS);
  DeviceProfile profile;
  const auto physical = static_cast<uintptr_t>(profile.display.frameBufferPhysical) / 256;
  if (!VirtualCopy(reserved, reinterpret_cast<LPVOID>(physical), 4096,
                   PAGE_READWRITE | PAGE_PHYSICAL))
    return nullptr;
  return static_cast<uint8_t*>(reserved);
}

}  // namespace

// A driver that draws straight into the panel memory never says a frame is done: the window
// still shows it within a refresh, each panel pixel as a whole block of window pixels in the
// colour SDL gives that RGB565 value, whether the window scales the screen or not. A later
// change shows too, down to the last row, and a window the window system lost is drawn again
// though the panel did not change.
TEST(SdlPresentTest, TheWindowFollowsThePanelAndRedrawsWhatWasLost) {
  for (auto [width, height] : {std::pair{240, 320}, std::pair{480, 640}}) {
    SCOPED_TRACE(width);
    DeviceProfile profile;
    profile.screenWidth = width;
    profile.screenHeight = height;
    profile.display.escapes = {GETRAWFRAMEBUFFER};
    DisplayDeviceScope device(profile);
    ShownWindow opened;
    ASSERT_NO_FATAL_FAILURE(openShownWindow(width, opened));
    const auto [window, surface, scale] = opened;

    PanelMemory panel;
    panel.fill(kBlue);
    panel.set(5, 7, kRed);
    // Every level of each channel, along the first row.
    for (int level = 0; level < 64; ++level)
      panel.set(level, 0, static_cast<uint16_t>((level >> 1) << 11 | level << 5 | (level >> 1)));
    ASSERT_TRUE(
        pumpUntil(device.clock, [&] { return shownAt(surface, 5 * scale, 7 * scale) == expected(kRed); }));
    for (int dy = 0; dy < scale; ++dy)
      for (int dx = 0; dx < scale; ++dx)
        EXPECT_EQ(shownAt(surface, 5 * scale + dx, 7 * scale + dy), expected(kRed)) << dx << "," << dy;
    EXPECT_EQ(shownAt(surface, 4 * scale + scale - 1, 7 * scale), expected(kBlue));
    EXPECT_EQ(shownAt(surface, 6 * scale, 7 * scale), expected(kBlue));
    EXPECT_EQ(shownAt(surface, 5 * scale, 8 * scale), expected(kBlue));
    const int right = (width - 1) * scale, bottom = (height - 1) * scale;
    EXPECT_EQ(shownAt(surface, right, bottom), expected(kBlue));
    for (int level = 0; level < 64; ++level)
      EXPECT_EQ(shownAt(surface, level * scale, 0),
                expected(static_cast<uint16_t>((level >> 1) << 11 | level << 5 | (level >> 1))))
          << level;

    panel.set(width - 1, height - 1, kRed);
    EXPECT_TRUE(pumpUntil(device.clock, [&] { return shownAt(surface, right, bottom) == expected(kRed); }));

    SDL_FillRect(surface, nullptr, 0);
    pushSdlWindowEvent(SDL_WINDOWEVENT_EXPOSED, SDL_GetWindowID(window));
    EXPECT_TRUE(
        pumpUntil(device.clock, [&] { return shownAt(surface, 5 * scale, 7 * scale) == expected(kRed); }));
    EXPECT_EQ(shownAt(surface, 100 * scale, 100 * scale), expected(kBlue));
    EXPECT_EQ(shownAt(surface, right, bottom), expected(kRed));
    platform::useHeadlessBackend();
  }
}

// Once the program holds the panel's memory, by any of the ways a direct driver finds it, what
// it writes there without a word shows within a refresh; also after GXEndDraw, whose pointer a
// driver may keep. A window the window system lost is drawn again at once either way.
TEST(SdlPresentTest, WritesThroughEveryPointerToThePanelShowWithinARefresh) {
  struct Case {
    const char* name;
    DWORD escape;
    bool gx;
    uint8_t* (*handOut)(HWND);
  };
  const Case cases[] = {
      {"raw frame buffer escape", GETRAWFRAMEBUFFER, false, &rawFrameBuffer},
      {"GX information escape", GETGXINFO, false, &gxInfoBuffer},
      {"GX drawing", 0, true, &gxDrawBuffer},
      {"frame memory mapped by its physical address", 0, false, &mappedFrame},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    DeviceProfile profile;
    if (test.escape) profile.display.escapes = {test.escape};
    if (test.gx) profile.libraries.insert(u"gx.dll");
    DisplayDeviceScope device(profile);
    ShownWindow opened;
    ASSERT_NO_FATAL_FAILURE(openShownWindow(profile.screenWidth, opened));
    const auto [shown, surface, scale] = opened;

    // Before that only a lost window is drawn again, and at once.
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
    pushSdlWindowEvent(SDL_WINDOWEVENT_EXPOSED, SDL_GetWindowID(shown));
    EXPECT_TRUE(pumpUntil(device.clock, [&] { return shownAt(surface, scale, scale) == expected(0); }));

    TestWindow window;
    uint8_t* memory = test.handOut(window.handle());
    ASSERT_NE(memory, nullptr);
    // A few whole rows, whatever the palette head before the pixels.
    std::memset(memory, 0xFF, 2048);
    EXPECT_TRUE(pumpUntil(device.clock, [&] { return shownAt(surface, scale, scale) == expected(0xFFFF); }));
    platform::useHeadlessBackend();
  }
}

// The refresh runs on the program's clock: a write to the panel held directly is left alone
// until a refresh period has passed since the last look, and the first pump after it shows it.
TEST(SdlPresentTest, ADirectWriteShowsAtTheFirstPumpAfterARefreshPeriod) {
  DeviceProfile profile;
  profile.display.escapes = {GETRAWFRAMEBUFFER};
  DisplayDeviceScope device(profile);
  ShownWindow opened;
  ASSERT_NO_FATAL_FAILURE(openShownWindow(profile.screenWidth, opened));
  auto pump = [] { platform::currentScreenBackend().pumpEvents(true); };
  PanelMemory panel;
  panel.fill(kBlue);
  device.clock.advance(kSdlRefreshMilliseconds);
  pump();
  ASSERT_EQ(shownAt(opened.surface, 0, 0), expected(kBlue));

  panel.set(0, 0, kRed);
  device.clock.advance(kSdlRefreshMilliseconds - 1);
  pump();
  EXPECT_EQ(shownAt(opened.surface, 0, 0), expected(kBlue));
  device.clock.advance(1);
  pump();
  EXPECT_EQ(shownAt(opened.surface, 0, 0), expected(kRed));
  platform::useHeadlessBackend();
}
