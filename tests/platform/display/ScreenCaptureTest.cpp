#include <gtest/gtest.h>

#include <utility>

#include "platform/screen.h"
#include "support/DisplayDeviceScope.h"
#include "support/PanelMemory.h"

// A repeated look at the screen tells whether the picture changed since the last and then holds
// the new one whole, wherever the change lies and however the panel memory is turned.
TEST(ScreenCaptureTest, ALookTellsAChangeAndTakesThePicture) {
  for (int turn = 0; turn < 4; ++turn) {
    SCOPED_TRACE(turn);
    DeviceProfile profile;
    profile.display.panelOrientation = turn;
    profile.display.escapes = {GETRAWFRAMEBUFFER};
    DisplayDeviceScope device(profile);
    PanelMemory panel;
    platform::ScreenImage held;
    EXPECT_TRUE(platform::captureScreen(held));
    EXPECT_FALSE(platform::captureScreen(held));
    uint16_t colour = 0x1234;
    for (auto [x, y] : {std::pair{0, 0}, std::pair{239, 319}, std::pair{17, 200},
                        std::pair{17, 200}}) {
      panel.set(x, y, colour);
      colour = static_cast<uint16_t>(colour * 7 + 1);
      EXPECT_TRUE(platform::captureScreen(held)) << x << "," << y;
      EXPECT_EQ(held.pixels, platform::captureScreen().pixels) << x << "," << y;
      EXPECT_FALSE(platform::captureScreen(held));
    }
  }
}
