// Paints the menu-side screens with the generated data set at two screen sizes and writes them
// as PNG files under <build>/screens, so that a person can look at every screen.
#include <gtest/gtest.h>

#include <string>

#include "LangMenu/LangMenu.h"
#include "StartMessageMenu/StartMessageMenu.h"
#include "gamelib/GameLib.h"
#include "gamelib/LangInfo.h"
#include "projects/zelvar/src/zelvar/menus/RealDataScope.h"
#include "support/RecordingGraphics.h"
#include "zelvar/application/AppState.h"
#include "zelvar/menus/GameMenu.h"
#include "zelvar/menus/Prompts.h"
#include "zelvar/menus/WrapText.h"

namespace zelvar {
namespace menu_screens_test {

using menus_test::RealDataScope;

// The two screen sizes each test paints at; the larger is exactly twice the smaller in both
// directions, and every screen is saved once per size.
struct ScreenSize {
  int width, height;
};
constexpr ScreenSize kSizes[] = {{240, 320}, {480, 640}};

// Ticks the menu until its selected field is no longer negative, at most 20 updates, so the paint
// shows it after the select() call; if it never settles, the paint still follows the twentieth
// tick.
void settle(GameMenu& page) {
  for (int tick = 0; tick < 20 && page.selected < 0; ++tick) page.update();
}

// Reads one pixel through a one-element array and sums its red, green and blue bytes, ignoring the
// top byte, so the result runs from 0 to 765; e.g. 0xFF808080 gives 128 * 3 = 384.
int32_t brightness(const DPtr<DImage>& image, int32_t x, int32_t y) {
  DPtr<DintArray> rgb = new DintArray(1);
  image->getRGB(rgb, 0, 1, x, y, 1, 1);
  const uint32_t pixel = static_cast<uint32_t>(rgb->data[0]);
  return static_cast<int32_t>((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF));
}

// Label such as "240x320" for SCOPED_TRACE, so a failure names the size it happened at.
std::string nameOf(ScreenSize size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

TEST(MenuScreensTest, MainMenuAndOptions) {
  for (ScreenSize size : kSizes) {
    SCOPED_TRACE(nameOf(size));
    RealDataScope data(size.width, size.height);
    // GTEST_SKIP leaves the whole test body, so with no data set neither size is painted.
    if (!data.available) GTEST_SKIP() << "no data set at " << menus_test::gameDataPath();
    // The menus live in Game's statics; each pass replaces the menu of the pass before.
    Game::s_mainMenu = new GameMenu();
    Game::s_mainMenu->setItems(data.text(u"MENU_MAIN"));
    Game::s_mainMenu->select(2);
    settle(*Game::s_mainMenu);
    DPtr<DImage> screen = data.newScreen();
    DPtr<RecordingGraphics> g = new RecordingGraphics(screen);
    Game::s_mainMenu->paint(g);
    EXPECT_TRUE(data.save("main_menu", screen));

    // The touch layout reads another item list, turns off item 3 and selects item 1; the key
    // layout turns off item 5 and selects item 2.
    const bool touch = isTouchScreen();
    Game::s_optionsMenu = new GameMenu();
    Game::s_optionsMenu->setItems(data.text(touch ? u"MENU_OPTION_TOUCH" : u"MENU_OPTION"));
    Game::s_optionsMenu->itemOn[touch ? 3 : 5] = false;
    Game::s_optionsMenu->select(touch ? 1 : 2);
    settle(*Game::s_optionsMenu);
    screen = data.newScreen();
    Game::s_optionsMenu->paint(new RecordingGraphics(screen));
    EXPECT_TRUE(data.save("options", screen));
  }
}

TEST(MenuScreensTest, ExitPrompt) {
  for (ScreenSize size : kSizes) {
    SCOPED_TRACE(nameOf(size));
    RealDataScope data(size.width, size.height);
    if (!data.available) GTEST_SKIP() << "no data set at " << menus_test::gameDataPath();
    DPtr<DImage> screen = data.newScreen();
    DPtr<RecordingGraphics> g = new RecordingGraphics(screen);
    // The quit text is wrapped to s_frameMetrics[2], the third entry of the array, which
    // PageFixture fills as the text width.
    paintDialog(g, wrapText(Game::s_frameMetrics[2], data.text(u"STR_QUIT_APP")),
                data.text(u"STR_EXIT"));
    // The frame panel of the layout table is filled first.
    ASSERT_FALSE(g->calls.empty());
    const DrawCall& panel = g->calls[0];
    EXPECT_EQ(panel.kind, DrawCall::Fill);
    // The larger rectangle is not twice the smaller (28 * 2 is not 45), so each size's expected
    // panel is written out on its own.
    EXPECT_EQ((std::vector<int32_t>{panel.x, panel.y, panel.width, panel.height}),
              (size.width == 240 ? std::vector<int32_t>{28, 24, 177, 244}
                                 : std::vector<int32_t>{45, 50, 390, 500}));
    EXPECT_TRUE(data.save("prompt_exit", screen));
  }
}

TEST(MenuScreensTest, LanguageAndStartMessage) {
  for (ScreenSize size : kSizes) {
    SCOPED_TRACE(nameOf(size));
    RealDataScope data(size.width, size.height);
    if (!data.available) GTEST_SKIP() << "no data set at " << menus_test::gameDataPath();
    ASSERT_GE(tqm::gamelib::LangInfo::getLanguageCount(), 2);
    DPtr<LangMenu> language = new LangMenu();
    language->load();
    ASSERT_NE(language->background, nullptr);
    // Darkened from a sixth of the width to five sixths, where the box stands.
    DPtr<DImage> back = tqm::gamelib::GameLib::loadImage(u"img/back");
    const int32_t row = size.height / 2;
    // Samples each band edge and the pixel just outside it; at 240 wide the sixth is 40, giving 0,
    // 39, 40, 120, 200, 201 and 239, of which 40 to 200 inclusive lie in the band.
    for (int32_t x :
         {0, size.width / 6 - 1, size.width / 6, size.width / 2, size.width - size.width / 6,
          size.width - size.width / 6 + 1, size.width - 1}) {
      const bool inBand = x >= size.width / 6 && x <= size.width - size.width / 6;
      // Darkened means below three quarters of the same pixel in img/back, in integer steps; a
      // back pixel summing 600 needs the background below 450.
      EXPECT_EQ(brightness(language->background, x, row) < brightness(back, x, row) * 3 / 4, inBand)
          << x;
    }
    // A plain image and its own graphics stand in here for data.newScreen and the recording
    // graphics.
    DPtr<DImage> screen = DImage::createImage(size.width, size.height);
    language->paint(screen->getGraphics());
    EXPECT_TRUE(data.save("language", screen));
    language->release();

    DPtr<StartMessageMenu> message = new StartMessageMenu();
    message->load();
    // The start message has to wrap to at least two lines.
    EXPECT_GT(message->lines->length, 1);
    screen = DImage::createImage(size.width, size.height);
    message->paint(screen->getGraphics());
    EXPECT_TRUE(data.save("start_message", screen));
    message->release();
  }
}

}  // namespace menu_screens_test
}  // namespace zelvar
