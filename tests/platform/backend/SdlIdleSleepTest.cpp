#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/backend.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/time.h"
#include "platform/window.h"
#include "support/FakeClockScope.h"
#include "support/PanelMemory.h"
#include "support/SdlEvents.h"
#include "support/SdlRefresh.h"
#include "support/TestWindow.h"

namespace {

void drainMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// SDL's wait as the test stands for it: it notes how long it was asked to last and moves the
// fake clock that far, unless input is already there, which ends it at once.
class SdlIdleSleepTest : public ::testing::Test {
 protected:
  SdlIdleSleepTest() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    DeviceProfile profile;
    profile.display.escapes = {GETRAWFRAMEBUFFER};
    setCurrentDevice(profile);
    platform::setSdlEventWait([this](int milliseconds) {
      waits.push_back(milliseconds);
      if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) clock.advance(milliseconds);
    });
  }
  ~SdlIdleSleepTest() override {
    platform::setSdlEventWait(nullptr);
    platform::clearIdleHint();
    platform::useHeadlessBackend();
    setCurrentDevice(m_previous);
  }

  // How long a sleep of the loop lasted on the fake clock, with the hint `hintIn` away.
  uint64_t hintedSleep(uint64_t hintIn, DWORD asked, bool input) {
    drainMessages();
    if (input) pushSdlKey(SDL_KEYDOWN, SDLK_LEFT);
    waits.clear();
    platform::idleUntil(GetTickCount() + hintIn);
    const uint64_t start = GetTickCount();
    Sleep(asked);
    const uint64_t lasted = GetTickCount() - start;
    drainMessages();
    return lasted;
  }

  const DeviceProfile m_previous = currentDevice();
  FakeClockScope clock;
  std::vector<int> waits;  // what SDL was asked to wait, in milliseconds
};

// In the window the wait ends at input or at the hint, whichever comes first, and never before
// the time asked; at the refresh too, but only once the program holds the panel's memory, which
// it may then write without pushing a frame.
TEST_F(SdlIdleSleepTest, AHintedSleepEndsAtTheRefreshInputOrTheHint) {
  ASSERT_TRUE(platform::useSdlBackend());
  TestWindow window;
  UpdateWindow(window.handle());
  struct Case {
    const char* name;
    bool panelHeld;  // for good once held: the last case
    uint64_t hintIn;
    DWORD asked;
    bool input;
    int wait;  // asked of SDL; 0: at most the refresh period
    uint64_t lasted;
  };
  const Case cases[] = {
      {"nothing comes", false, 60, 1, false, 60, 60},
      {"input comes", false, 10000, 1, true, 10000, 1},
      {"the hint comes first", false, 3, 1, false, 3, 3},
      {"input comes within the time asked", false, 10000, 12, true, 10000, 12},
      {"the panel is held and nothing comes", true, 10000, 1, false, 0, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    if (test.panelHeld) PanelMemory();
    const uint64_t lasted = hintedSleep(test.hintIn, test.asked, test.input);
    ASSERT_EQ(waits.size(), 1u);
    if (test.wait) {
      EXPECT_EQ(waits[0], test.wait);
      EXPECT_EQ(lasted, test.lasted);
    } else {
      EXPECT_LE(waits[0], kSdlRefreshMilliseconds);
      EXPECT_EQ(lasted, static_cast<uint64_t>(waits[0]));
    }
  }
}

}  // namespace
