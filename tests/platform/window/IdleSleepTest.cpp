/*
 * Checks how Sleep behaves once platform::idleUntil has given a hint. The headless backend's idle
 * wait is made once, up to the hint or an earlier window timer, yet the sleep never ends before
 * the time asked. Where waiting could hold up work, the sleep lasts exactly what was asked and
 * makes no idle wait. The fixture records each wait's deadline and moves the fake clock by waited,
 * which by default reaches the deadline.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/time.h"
#include "platform/window.h"
#include "support/DisplayDeviceScope.h"
#include "support/TestWindow.h"

namespace {

// The headless backend's stand-in for the window system's wait: it notes each deadline and
// moves the fake clock by `waited` (input may end a wait at once).
class IdleSleepTest : public ::testing::Test {
 protected:
  // Starting at 1000 keeps GetTickCount() - 3 in the passed-hint case from wrapping below zero.
  static constexpr uint64_t kStart = 1000;

  IdleSleepTest() {
    device.clock.advance(kStart);
    platform::clearIdleHint();
    // The callback captures this, so the destructor removes it before the fixture's members are
    // destroyed.
    platform::setHeadlessIdleWait([this](uint64_t deadline) {
      deadlines.push_back(deadline);
      device.clock.advance(waited(deadline));
    });
  }
  ~IdleSleepTest() override {
    platform::setHeadlessIdleWait(nullptr);
    platform::clearIdleHint();
  }

  // How long a Sleep lasted on the fake clock.
  uint64_t timedSleep(DWORD milliseconds) {
    const uint64_t before = GetTickCount();
    Sleep(milliseconds);
    return GetTickCount() - before;
  }

  DisplayDeviceScope device{DeviceProfile{}};
  std::vector<uint64_t> deadlines;
  std::function<uint64_t(uint64_t)> waited = [](uint64_t deadline) {
    return deadline - GetTickCount();
  };
};

TEST_F(IdleSleepTest, AHintedSleepWaitsUntilTheHintOrAnEarlierTimer) {
  struct Case {
    const char* name;
    std::optional<UINT> timerIn;
    uint64_t waits;
  };
  const Case cases[] = {
      {"no timer", std::nullopt, 40},
      {"a timer due first", 7, 7},
      {"a timer due later", 100, 40},
  };
  TestWindow window;
  // Painting the new window first leaves nothing pending, since a window to paint makes a sleep
  // skip the idle wait.
  UpdateWindow(window.handle());
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const uint64_t start = GetTickCount();
    deadlines.clear();
    if (test.timerIn) SetTimer(window.handle(), 1, *test.timerIn, nullptr);
    platform::idleUntil(start + 40);
    // With the hint at start + 40, a timer 7 ms off cuts the wait to 7, while one 100 ms off
    // leaves the hint's 40; Sleep(1) lasts the whole wait either way.
    EXPECT_EQ(timedSleep(1), test.waits);
    EXPECT_EQ(deadlines, std::vector<uint64_t>{start + test.waits});
    // Kills the timer so the next case starts without one.
    KillTimer(window.handle(), 1);
  }
}

TEST_F(IdleSleepTest, ASleepLastsAtLeastWhatWasAsked) {
  struct Case {
    uint64_t waited;
    uint64_t slept;
  };
  // Input ended the wait at once, after a while, or only at the hint.
  for (const Case test : {Case{0, 25}, Case{10, 25}, Case{40, 40}}) {
    SCOPED_TRACE(test.waited);
    waited = [&](uint64_t) { return test.waited; };
    deadlines.clear();
    platform::idleUntil(GetTickCount() + 40);
    // A wait that input ended at 0 or 10 ms is made up to the 25 asked, while one that ran to the
    // hint lasts 40.
    EXPECT_EQ(timedSleep(25), test.slept);
    // One sleep uses up the hint, so the next sleep lasts only its own 1 ms.
    EXPECT_EQ(timedSleep(1), 1u) << "the sleep took the hint";
    EXPECT_EQ(deadlines.size(), 1u);
  }
}

TEST_F(IdleSleepTest, SleepsLastAsAskedWhereWaitingCouldHoldUpWork) {
  struct Case {
    const char* name;
    DWORD milliseconds;
    std::function<void(HWND)> setUp;
  };
  const auto hint = [](uint64_t in) { platform::idleUntil(GetTickCount() + in); };
  const Case cases[] = {
      {"no hint", 1, [](HWND) {}},
      {"a sleep of nothing", 0, [&](HWND) { hint(40); }},
      {"the hint within the time asked", 5, [&](HWND) { hint(5); }},
      {"the hint passed", 1, [&](HWND) { platform::idleUntil(GetTickCount() - 3); }},
      {"a message queued", 1,
       [&](HWND window) {
         hint(40);
         PostMessageW(window, WM_KEYDOWN, 0x25, 0);
       }},
      {"a window to paint", 1,
       [&](HWND window) {
         hint(40);
         InvalidateRect(window, nullptr, FALSE);
       }},
      {"a quit posted", 1,
       [&](HWND) {
         hint(40);
         PostQuitMessage(0);
       }},
      {"a message taken since the hint", 1,
       [&](HWND window) {
         hint(40);
         PostMessageW(window, WM_KEYDOWN, 0x25, 0);
         MSG message;
         // Taking a message after the hint stops the hint from applying, even though the queue is
         // empty again.
         PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
       }},
      {"the hint cleared", 1,
       [&](HWND) {
         hint(40);
         platform::clearIdleHint();
       }},
      {"the hint given on another thread", 1,
       [&](HWND) { std::thread([&] { hint(40); }).join(); }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    TestWindow window;
    UpdateWindow(window.handle());
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    deadlines.clear();
    test.setUp(window.handle());
    EXPECT_EQ(timedSleep(test.milliseconds), test.milliseconds);
    // No recorded deadline means the idle wait was not entered at all.
    EXPECT_TRUE(deadlines.empty());
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    // Drains again and clears the hint so that nothing carries into the next case.
    platform::clearIdleHint();
  }
}

}  // namespace
