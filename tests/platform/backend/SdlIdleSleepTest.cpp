#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/backend.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/time.h"
#include "platform/window.h"
#include "support/PanelMemory.h"
#include "support/SdlEvents.h"
#include "support/TestWindow.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

void drainMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// A sleep of the loop with the window's next refresh, if any, a full period away. Several tries:
// the shortest is what the wait allows, whatever else the machine is doing.
std::vector<steady_clock::duration> hintedSleeps(uint64_t hintIn, DWORD asked, bool input) {
  std::vector<steady_clock::duration> slept;
  for (int i = 0; i < 5; ++i) {
    Sleep(20);
    drainMessages();  // the window refreshes
    if (input) pushSdlKey(SDL_KEYDOWN, SDLK_LEFT);
    platform::idleUntil(GetTickCount() + hintIn);
    const auto start = steady_clock::now();
    Sleep(asked);
    slept.push_back(steady_clock::now() - start);
  }
  drainMessages();
  return slept;
}

// In the window the wait ends at input or at the hint, whichever comes first, and never before
// the time asked; at the refresh too, but only once the program holds the panel's memory, which
// it may then write without pushing a frame.
TEST(SdlIdleSleepTest, AHintedSleepEndsAtTheRefreshInputOrTheHint) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  const DeviceProfile previous = currentDevice();
  DeviceProfile profile;
  profile.display.escapes = {GETRAWFRAMEBUFFER};
  setCurrentDevice(profile);
  ASSERT_TRUE(platform::useSdlBackend());
  TestWindow window;
  UpdateWindow(window.handle());
  struct Case {
    const char* name;
    bool panelHeld;  // for good once held: the last cases
    uint64_t hintIn;
    DWORD asked;
    bool input;
    milliseconds atLeast;
    milliseconds shortestBelow;
  };
  const Case cases[] = {
      {"nothing comes", false, 60, 1, false, milliseconds(50), milliseconds(2000)},
      {"input comes", false, 10000, 1, true, milliseconds(1), milliseconds(8)},
      // Ticks are whole milliseconds: the hint may fall within the third.
      {"the hint comes first", false, 3, 1, false, milliseconds(2), milliseconds(8)},
      {"input comes within the time asked", false, 10000, 12, true, milliseconds(12),
       milliseconds(2000)},
      {"the panel is held and nothing comes", true, 10000, 1, false, milliseconds(8),
       milliseconds(2000)},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    if (test.panelHeld) PanelMemory();
    const std::vector<steady_clock::duration> slept =
        hintedSleeps(test.hintIn, test.asked, test.input);
    EXPECT_GE(*std::min_element(slept.begin(), slept.end()), test.atLeast);
    EXPECT_LT(*std::min_element(slept.begin(), slept.end()), test.shortestBelow);
  }
  setCurrentDevice(previous);
  platform::useHeadlessBackend();
}

}  // namespace
