// Opening a text page on the running game: no frame shown between the key and the page lacks
// the page's frame, title and soft keys; until the page is built the screen before it stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

// The menus' tests name the data set apart; the loaded game reads it under the common name.
#define GAME_DATA MENUS_GAME_DATA
#include "projects/zelvar/src/zelvar/application/LoadedGame.h"
#include "zelvar/application/AppSteps.h"
#include "zelvar/gameplay/GameState.h"
#include "zelvar/menus/MenuStatics.h"
#include "zelvar/menus/PageStatics.h"

namespace app_test {
namespace {

using Pixels = std::vector<int32_t>;

// What the last paint left in the buffer that every flush pushes. Only paints draw into it, so
// the flushes inside a tick (a page's loading steps) push what the tick before left there.
Pixels shownPixels() {
  const auto frame = ScreenCanvas::s_canvas->getBackBufferImage();
  const int32_t width = frame->getWidth();
  const int32_t height = frame->getHeight();
  DPtr<tqm::lang::DintArray> argb = new tqm::lang::DintArray(width * height);
  frame->getRGB(argb, 0, width, 0, 0, width, height);
  return Pixels(argb->data, argb->data + argb->length);
}

// The page's still parts: the bottom border with the soft keys on it, and the panel from its top
// down to the text, which holds the title and the frame's decoration. The bubbles behind move.
Pixels chromeOf(const Pixels& screen) {
  const int32_t width = ScreenCanvas::s_screenWidth;
  const int32_t height = ScreenCanvas::s_screenHeight;
  const DPtr<tqm::lang::DintArray>& panel = Game::s_menuFrameInts;
  const int32_t left = std::max(0, panel[0]);
  const int32_t right = std::min(width, panel[0] + panel[2]);
  Pixels chrome;
  for (int32_t y = std::max(0, panel[1]); y < Game::s_frameMetrics[1]; ++y)
    for (int32_t x = left; x < right; ++x) chrome.push_back(screen[y * width + x]);
  const int32_t barTop = height - zelvar::MenuStatics::s_borderStrips[0]->getHeight();
  chrome.insert(chrome.end(), screen.begin() + barTop * width, screen.end());
  return chrome;
}

class PageOpeningTest : public LoadedGameTest {
 protected:
  // The main-menu item that runs `command`.
  static int32_t itemOf(int32_t command) {
    for (int32_t i = 0; i < Game::s_mainMenu->itemCount(); ++i)
      if (zelvar::mainMenuCommandOf(i) == command) return i;
    ADD_FAILURE() << "no item for command " << command;
    return 0;
  }

  // Runs `open` (the tick of the key) and ticks on until the page has shown a few frames; each
  // frame from the key on shows the screen before it or the page's frame, title and soft keys.
  void expectOpensWhole(const std::function<void()>& open) {
    const Pixels before = shownPixels();
    std::vector<Pixels> frames;
    open();
    frames.push_back(shownPixels());
    for (int32_t i = 0; i < 8; ++i) {
      tick();
      frames.push_back(shownPixels());
    }
    ASSERT_TRUE(zelvar::PageStatics::s_pageLines) << "the page has opened";
    ASSERT_NE(frames.back(), before) << "the page shows";
    const Pixels page = chromeOf(frames.back());
    for (size_t i = 0; i < frames.size(); ++i)
      EXPECT_TRUE(frames[i] == before || chromeOf(frames[i]) == page)
          << "frame " << i << " after the key shows neither the screen before nor the page";
    press(&ActionFlags::fire);
    EXPECT_FALSE(zelvar::PageStatics::s_pageLines) << "the page has closed";
  }
};

TEST_F(PageOpeningTest, ThePagesOfTheMainMenuShowWholeFromTheirFirstFrame) {
  start();
  toMainMenu();
  for (const int32_t command : {zelvar::kCommandHelp, zelvar::kCommandAbout, zelvar::kCommandHighScores}) {
    SCOPED_TRACE(command);
    const int32_t item = itemOf(command);
    Game::s_mainMenu->select(item);
    settle(Game::s_mainMenu, item);
    expectOpensWhole([&] { press(&ActionFlags::fire); });
    settle(Game::s_mainMenu);
  }
}

// From play the result page first brings the menu pictures back, a tick of its own.
TEST_F(PageOpeningTest, ALostLevelsResultShowsWholeFromItsFirstFrame) {
  start();
  toMainMenu();
  startFirstLevel();
  for (int32_t i = 0; i < 400 && Game::s_gameState != zelvar::GS_READY; ++i) tick();
  ASSERT_EQ(Game::s_gameState, zelvar::GS_READY);
  expectOpensWhole([&] {
    Game::s_gameState = zelvar::GS_LOST;
    tick();
    ASSERT_EQ(Game::s_appState, zelvar::STATE_LEVEL_RESULT);
  });
}

}  // namespace
}  // namespace app_test
