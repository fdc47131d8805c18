#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "HostScope.h"
#include "platform/backend.h"
#include "platform/screen.h"
#include "support/SdlEvents.h"
#include "win/microedition/lcdui/DCanvas.h"

namespace {

using tqm::microedition::lcdui::GameAction::UP;

// A smoke run on SDL's dummy video driver: the frame the application draws reaches the panel,
// and a key pressed in the SDL window reaches the canvas as a game action.
TEST(SdlHostTest, AFrameReachesThePanelAndAKeyTheCanvas) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  HostScope host;
  ASSERT_TRUE(platform::useSdlBackend());
  uint16_t shown = 0;
  int32_t action = -1;
  testApplication().onStep = [&](RecordingApp& app, int step) {
    if (step == 1) {
      DPtr<tqm::microedition::lcdui::DGraphics> graphics = app.canvas->getGraphics();
      graphics->setColor(0x00FF00);
      graphics->fillRect(0, 0, app.canvas->getWidth(), app.canvas->getHeight());
      app.canvas->flushGraphics();
      shown = platform::captureScreen().at(120, 160);
      pushSdlKey(SDL_KEYDOWN, SDLK_UP);
      pushSdlKey(SDL_KEYUP, SDLK_UP);
    }
    if (!testApplication().entries("keyReleased").empty()) {
      action = app.canvas->getGameAction(38);
      app.notifyDestroyed();
    }
  };
  testApplication().lastStep = 100000;
  host.run();
  EXPECT_EQ(shown, 0x07E0);
  EXPECT_GT(platform::pushedFrames(), 0u);
  EXPECT_EQ(testApplication().entries("key"),
            (std::vector<std::string>{"keyPressed 38", "keyReleased 38"}));
  EXPECT_EQ(action, UP);
  platform::useHeadlessBackend();
}

}  // namespace
