/*
 * Checks the headless window layer against Win32 behaviour: activation when a window is created,
 * lookup by class and title, dispatch through a replaced window procedure, the order in which the
 * queue hands out messages, timers on a fake clock, and cleanup when a window is destroyed. Each
 * test runs inside a DisplayDeviceScope, whose fake clock the timer tests advance by hand.
 * TestWindow records every message its procedure receives in a shared static list, which SetUp
 * empties so each test sees only its own messages. The expectations read that list and what
 * PeekMessageW and GetMessageW return.
 */
#include <gtest/gtest.h>

#include "platform/time.h"
#include "platform/window.h"
#include "support/DisplayDeviceScope.h"
#include "support/TestWindow.h"

namespace {

class WindowTest : public ::testing::Test {
 protected:
  // The record is static, so without this, messages from an earlier test's windows would be
  // counted here.
  void SetUp() override { TestWindow::messages().clear(); }
  // Supplies the display device and its fake clock, which the timer tests move with
  // device.clock.advance.
  DisplayDeviceScope device{DeviceProfile{}};
};

// Keeps only the ids, in arrival order, so a whole message sequence can be compared in one
// expectation.
std::vector<UINT> idsOf(const std::vector<RecordedMessage>& messages) {
  std::vector<UINT> ids;
  for (const auto& entry : messages) ids.push_back(entry.message);
  return ids;
}

LRESULT countingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The procedure SetWindowLongW returned when countingProcedure was installed; countingProcedure
// forwards every message to it, so the window keeps its own behaviour.
WNDPROC g_subclassed = nullptr;
// Reset before the subclass is installed, so it counts only messages that reach countingProcedure.
int g_subclassCalls = 0;

// Counts each message, then passes it on unchanged to the procedure it replaced.
LRESULT countingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ++g_subclassCalls;
  return CallWindowProcW(g_subclassed, window, message, wParam, lParam);
}

TEST_F(WindowTest, CreatingAVisibleWindowActivatesItBeforeReturning) {
  TestWindow first;
  EXPECT_EQ(idsOf(TestWindow::messages()), (std::vector<UINT>{WM_CREATE, WM_ACTIVATE}));
  // The second record is the WM_ACTIVATE, and its wParam marks an activation rather than a
  // deactivation.
  EXPECT_EQ(TestWindow::messages()[1].wParam, WA_ACTIVE);
  EXPECT_EQ(GetForegroundWindow(), first.handle());

  TestWindow::messages().clear();
  TestWindow second;
  // A second visible window first deactivates the first one (WA_INACTIVE) and then activates
  // itself, so exactly two WM_ACTIVATE messages are recorded.
  auto activations = TestWindow::messagesOf(WM_ACTIVATE);
  ASSERT_EQ(activations.size(), 2u);
  EXPECT_EQ(activations[0].window, first.handle());
  EXPECT_EQ(activations[0].wParam, WA_INACTIVE);
  EXPECT_EQ(activations[1].window, second.handle());

  // The first window's handle with its lowest bit set still selects that window: the call succeeds
  // and the first window becomes the foreground.
  EXPECT_TRUE(SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(first.handle()) | 1)));
  EXPECT_EQ(GetForegroundWindow(), first.handle());
}

TEST_F(WindowTest, HiddenWindowIsNotActivatedAndFindWindowMatchesClassAndTitle) {
  TestWindow hidden(false, u"Hidden");
  // A hidden window gets WM_CREATE only, with no activation, so nothing is in the foreground.
  EXPECT_EQ(idsOf(TestWindow::messages()), (std::vector<UINT>{WM_CREATE}));
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  // The lowercase class name still finds the window, while the right class with another title
  // finds none.
  EXPECT_EQ(FindWindowW(u"testwindow", u"Hidden"), hidden.handle());
  EXPECT_EQ(FindWindowW(u"TestWindow", u"Other"), nullptr);
  // A null title matches any title; an HHTaskBar window exists although the test never creates
  // one.
  EXPECT_NE(FindWindowW(u"HHTaskBar", nullptr), nullptr);
}

TEST_F(WindowTest, DispatchAndDestroyGoThroughTheCurrentProcedure) {
  TestWindow window;
  // Clears the pending paint, so afterwards the queue holds only what the test posts.
  UpdateWindow(window.handle());
  g_subclassCalls = 0;
  // GWL_WNDPROC installs countingProcedure and returns the procedure it replaces, which the
  // counter then forwards to.
  g_subclassed = reinterpret_cast<WNDPROC>(
      SetWindowLongW(window.handle(), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&countingProcedure)));
  ASSERT_NE(g_subclassed, nullptr);
  PostMessageW(window.handle(), WM_KEYDOWN, VK_LEFT, 1);
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  DispatchMessageW(&message);
  // The posted message went to the procedure installed now, not to the one the window was created
  // with.
  EXPECT_EQ(g_subclassCalls, 1);

  // WM_CLOSE through the default procedure destroys the window.
  SendMessageW(window.handle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window.handle()));
  EXPECT_EQ(g_subclassCalls, 3);  // WM_CLOSE and WM_DESTROY
  // Forwarding reached the window's own procedure, which recorded WM_DESTROY exactly once; the
  // count of 3 above includes the earlier key message.
  EXPECT_EQ(TestWindow::messagesOf(WM_DESTROY).size(), 1u);
  // Destroying the active window leaves no window in the foreground.
  EXPECT_EQ(GetForegroundWindow(), nullptr);
}

TEST_F(WindowTest, QueueGivesPostedMessagesThenPaintThenQuit) {
  TestWindow window;
  // A paint is pending and the quit is posted before the keys, yet the queue gives posted messages
  // first, then WM_PAINT, and the quit only when nothing else is left.
  ShowWindow(window.handle(), SW_SHOW);
  InvalidateRect(window.handle(), nullptr, FALSE);
  PostQuitMessage(7);
  PostMessageW(window.handle(), WM_KEYDOWN, 'A', 0);
  PostMessageW(window.handle(), WM_KEYUP, 'A', 0);
  MSG message;
  std::vector<UINT> order;
  // GetMessageW returns zero on WM_QUIT, which ends the loop with the quit still in message, so
  // its wParam carries the exit code 7.
  while (GetMessageW(&message, nullptr, 0, 0)) {
    order.push_back(message.message);
    DispatchMessageW(&message);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP, WM_PAINT}));
  EXPECT_EQ(message.wParam, 7u);
  // The quit is handed out only once; afterwards the queue is empty.
  EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, TimersFireWhenDueOnTheMainThread) {
  TestWindow window;
  UpdateWindow(window.handle());
  // With a window given, SetTimer returns the caller's id, 5.
  ASSERT_EQ(SetTimer(window.handle(), 5, 100, nullptr), 5u);
  MSG message;
  EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  // At 99 ms the 100 ms timer is not yet due; one more millisecond makes it due.
  device.clock.advance(99);
  EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  device.clock.advance(1);
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_TIMER);
  EXPECT_EQ(message.wParam, 5u);
  // A late timer still fires once, then waits its full period again.
  device.clock.advance(350);
  EXPECT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  // Due three times over after 350 ms, the timer still yields a single WM_TIMER.
  EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));

  // GetMessageW waits for the next one; the fake clock moves by the time waited.
  uint64_t before = GetTickCount();
  ASSERT_EQ(GetMessageW(&message, nullptr, 0, 0), 1);
  EXPECT_EQ(message.message, WM_TIMER);
  // The timer last fired at 450 ms, so the next one is due at 550 ms: a wait of 100. A fixed 100
  // ms grid would have given 50.
  EXPECT_EQ(GetTickCount() - before, 100u);

  EXPECT_TRUE(KillTimer(window.handle(), 5));
  // The first kill removes the timer; the second finds no timer with id 5 and fails.
  EXPECT_FALSE(KillTimer(window.handle(), 5));
  // Nothing can come any more: the headless wait ends as a quit.
  EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), 0);
}

// The game's loop polls about a hundred times a millisecond: a poll that finds nothing while no
// timer is set costs no read of the program's clock; a set timer is looked at on every poll.
TEST_F(WindowTest, EmptyPollsReadTheClockOnlyForTimers) {
  // Counts every read of elapsedMicroseconds, so the test can see whether a poll consulted the
  // clock.
  class CountingClock : public platform::FakeClock {
   public:
    uint64_t elapsedMicroseconds() override {
      ++reads;
      return FakeClock::elapsedMicroseconds();
    }
    int reads = 0;
  } clock;
  // Installs the counting clock for the whole program and keeps the one it replaces, to be put
  // back at the end.
  platform::Clock* previous = platform::setClock(&clock);
  TestWindow window;
  UpdateWindow(window.handle());
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  clock.reads = 0;
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(clock.reads, 0);
  SetTimer(window.handle(), 1, 10, nullptr);
  clock.reads = 0;
  // With a 10 ms timer set, each of the 100 polls reads the clock at least once.
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_GE(clock.reads, 100);
  KillTimer(window.handle(), 1);
  // Puts the earlier clock back before the local clock goes out of scope.
  platform::setClock(previous);
}

// After DestroyWindow nothing reaches the queue: not the 10 ms timer, due five times over by 50
// ms, and not the posted key message.
TEST_F(WindowTest, DestroyingAWindowDropsItsTimersAndMessages) {
  TestWindow window;
  SetTimer(window.handle(), 1, 10, nullptr);
  PostMessageW(window.handle(), WM_KEYDOWN, 'A', 0);
  DestroyWindow(window.handle());
  device.clock.advance(50);
  MSG message;
  EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
}

}  // namespace
