#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend.h"
#include "platform/window.h"
#include "support/SdlEvents.h"
#include "support/TestWindow.h"

namespace {

// A program whose window lost the desktop's focus waits in GetMessageW, as a paused game
// does. When the focus comes back the wait ends at once with a repaint, and the next key
// reaches the window.
TEST(SdlFocusTest, RegainedFocusEndsTheWaitWithARepaintAndTheNextKeyArrives) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  ASSERT_TRUE(platform::useSdlBackend());
  TestWindow window;
  UpdateWindow(window.handle());
  MSG message;
  pushSdlWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  ASSERT_EQ(GetForegroundWindow(), nullptr);

  SetTimer(window.handle(), 1, 3000, nullptr);  // ends the wait should nothing else
  pushSdlWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  ASSERT_EQ(GetMessageW(&message, nullptr, 0, 0), 1);
  EXPECT_EQ(message.message, UINT{WM_PAINT});
  EXPECT_EQ(GetForegroundWindow(), window.handle());
  DispatchMessageW(&message);

  pushSdlKey(SDL_KEYDOWN, SDLK_DOWN);
  ASSERT_EQ(GetMessageW(&message, nullptr, 0, 0), 1);
  EXPECT_EQ(message.message, UINT{WM_KEYDOWN});
  EXPECT_EQ(message.wParam, WPARAM{VK_DOWN});
  platform::useHeadlessBackend();
}

}  // namespace
