/*
 * Tests synthetic input. Injected keys, stylus actions, activation changes and close requests
 * become messages for the test window. Each test starts after UpdateWindow has cleared the initial
 * paint and TestWindow's log is emptied. drain then collects every queued message.
 */
#include <gtest/gtest.h>

#include "platform/input.h"
#include "support/DisplayDeviceScope.h"
#include "support/TestWindow.h"

namespace {

// Every message waiting; a paint is also handled, or it would keep coming.
std::vector<MSG> drain() {
  std::vector<MSG> messages;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    messages.push_back(message);
    if (message.message == WM_PAINT) DispatchMessageW(&message);
  }
  return messages;
}

class InjectionTest : public ::testing::Test {
 protected:
  // Without the UpdateWindow and the clear, the window's first paint and earlier messages would
  // show up in the results.
  void SetUp() override {
    UpdateWindow(window.handle());
    TestWindow::messages().clear();
  }
  DisplayDeviceScope device{DeviceProfile{}};
  TestWindow window;
};

TEST_F(InjectionTest, KeysCarryTheRepeatBitWhileHeld) {
  platform::injectKey(VK_F1, true);
  platform::injectKey(VK_F1, true);
  platform::injectKey(VK_F1, false);
  auto messages = drain();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].message, WM_KEYDOWN);
  // Bit 30 of lParam is the previous key state: clear on the first press, set on the repeat.
  EXPECT_FALSE(messages[0].lParam & (1 << 30));
  EXPECT_TRUE(messages[1].lParam & (1 << 30));
  EXPECT_EQ(messages[2].message, WM_KEYUP);
  EXPECT_EQ(messages[2].wParam, VK_F1);
}

TEST_F(InjectionTest, StylusIsClampedToTheScreenAndDragsCarryTheButton) {
  platform::injectStylus(platform::StylusAction::Press, 500, -3);
  platform::injectStylus(platform::StylusAction::Move, 10, 20);
  platform::injectStylus(platform::StylusAction::Release, 10, 20);
  platform::injectStylus(platform::StylusAction::Move, 11, 21);
  auto messages = drain();
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0].message, WM_LBUTTONDOWN);
  // x 500 clamps to 239 and y -3 to 0, packed as x | y << 16.
  EXPECT_EQ(messages[0].lParam, 239);
  EXPECT_EQ(messages[1].wParam, MK_LBUTTON);
  EXPECT_EQ(messages[1].lParam, 10 | 20 << 16);
  EXPECT_EQ(messages[2].message, WM_LBUTTONUP);
  // A move after the release carries no button flag.
  EXPECT_EQ(messages[3].wParam, 0u);
}

TEST_F(InjectionTest, ActivationIsSentAtOnceAndRepaintsAndCloseIsQueued) {
  platform::injectActivation(false);
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  platform::injectKey('A', true);  // no foreground window: nobody gets it
  platform::injectActivation(true);
  EXPECT_EQ(GetForegroundWindow(), window.handle());
  // Activation goes straight to the window procedure, where TestWindow logs it; the close request
  // is queued and is picked up by drain.
  auto activations = TestWindow::messagesOf(WM_ACTIVATE);
  ASSERT_EQ(activations.size(), 2u);
  EXPECT_EQ(activations[0].wParam, WA_INACTIVE);
  EXPECT_EQ(activations[1].wParam, WA_ACTIVE);
  auto repaint = drain();
  ASSERT_EQ(repaint.size(), 1u) << "the window comes back and repaints";
  EXPECT_EQ(repaint[0].message, WM_PAINT);
  platform::injectClose();
  auto messages = drain();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message, WM_CLOSE);
}

}  // namespace
