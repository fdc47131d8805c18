// Menu pages painted with the generated data set at each menu class: what one part of a page
// draws must not be covered by another part.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "projects/zelvar/src/zelvar/menus/PlacementCheck.h"
#include "projects/zelvar/src/zelvar/menus/RealDataScope.h"
#include "support/RecordingGraphics.h"
#include "zelvar/application/ResolutionClasses.h"
#include "zelvar/menus/GameMenu.h"

namespace zelvar {
namespace menu_fit_test {

using menus_test::RealDataScope;
using tqm::gamelib::GameImage;
using tqm::gamelib::ImageFont;

struct ScreenSize {
  int width, height;
};
// One size of each menu class.
constexpr ScreenSize kSizes[] = {{176, 220}, {240, 320}, {640, 480}, {480, 640}};

std::string nameOf(ScreenSize size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

void settle(GameMenu& page) {
  for (int tick = 0; tick < 20 && page.selected < 0; ++tick) page.update();
}

// Pack frames drawn as `frame`, as (x, y) of their top-left corners: a frame of a pack is drawn
// inside a clip of its own size.
std::vector<std::pair<int32_t, int32_t>> drawsOf(const RecordingGraphics& g, const GameImage& frame) {
  std::vector<std::pair<int32_t, int32_t>> at;
  for (const DrawCall& call : g.calls)
    if (call.image == frame.owner->packImage().get() && call.clipWidth == frame.width &&
        call.clipHeight == frame.height && call.x == call.clipX - frame.x &&
        call.y == call.clipY - frame.y)
      at.emplace_back(call.clipX, call.clipY);
  return at;
}

TEST(MenuFitTest, TheVolumeBarLiesInItsButtonBelowTheLabel) {
  for (ScreenSize size : kSizes) {
    SCOPED_TRACE(nameOf(size));
    RealDataScope data(size.width, size.height);
    if (!data.available) GTEST_SKIP() << "no data set at " << menus_test::gameDataPath();
    const bool touch = isTouchScreen();
    Game::s_optionsMenu = new GameMenu();
    Game::s_optionsMenu->setItems(data.text(touch ? u"MENU_OPTION_TOUCH" : u"MENU_OPTION"));
    const int32_t effects = touch ? 1 : 2;
    Game::s_optionsMenu->select(effects);
    settle(*Game::s_optionsMenu);
    GameMenu& page = *Game::s_optionsMenu;
    DPtr<RecordingGraphics> g = new RecordingGraphics(data.newScreen());
    page.paint(g);

    const GameImage& step = *MenuStatics::s_progressStepImage;
    const auto bar = drawsOf(*g, step);
    ASSERT_EQ(bar.size(), 5u) << "35 of 64 is five steps";
    const int32_t buttonTop = page.scrollY + page.itemY[effects];
    const int32_t buttonBottom = buttonTop + MenuStatics::s_itemImages[0]->height;
    const int32_t labelBottom =
        page.scrollY + page.textY[effects] - (ImageFont::getHeight() >> 1) + ImageFont::getHeight();
    for (const auto& [x, y] : bar) {
      EXPECT_GE(y, labelBottom) << "a step at " << x;
      EXPECT_LE(y + step.height, buttonBottom) << "a step at " << x;
    }
  }
}

// Rows reaching under the soft-key bar are left out, yet scrolling shows every row: each item,
// once selected, is painted whole above the bar, at every size of the data set.
TEST(MenuFitTest, EverySelectedRowShowsWholeAboveTheSoftKeys) {
  for (const ResolutionFamily& family : kResolutionFamilies) {
    const ScreenSize size{family.width, family.height};
    SCOPED_TRACE(nameOf(size));
    RealDataScope data(size.width, size.height);
    if (!data.available) GTEST_SKIP() << "no data set at " << menus_test::gameDataPath();
    Game::s_mainMenu = new GameMenu();
    GameMenu& page = *Game::s_mainMenu;
    page.setItems(data.text(u"MENU_MAIN"));
    const int32_t barTop = size.height - std::max({MenuStatics::s_borderStrips[0]->getHeight(),
                                                   Game::s_softKeyImages[0]->height,
                                                   Game::s_softKeyImages[1]->height});
    const int32_t buttonHeight = MenuStatics::s_itemImages[0]->height;
    auto isButton = [](const void* image) {
      for (int32_t b = 0; b < MenuStatics::s_buttonImages->length; ++b)
        if (image == MenuStatics::s_buttonImages[b].get()) return true;
      return false;
    };
    for (int32_t item = 0; item < page.itemCount(); ++item) {
      SCOPED_TRACE(item);
      page.select(item);
      settle(page);
      DPtr<RecordingGraphics> g = new RecordingGraphics(data.newScreen());
      page.paint(g);
      std::vector<int32_t> tops;
      for (const DrawCall& call : g->calls) {
        if (call.kind != DrawCall::Opaque || !isButton(call.image)) continue;
        tops.push_back(call.y);
        EXPECT_LE(call.y + buttonHeight, barTop) << "a row at " << call.y;
      }
      EXPECT_THAT(tops, testing::Contains(page.scrollY + page.itemY[item])) << "the selected row";
    }
  }
}

// Rows scrolled up toward the title are cut at the title's lower edge: the title picture is
// see-through between its letters.
TEST(MenuFitTest, RowsScrolledUpDoNotShowBehindTheTitle) {
  for (ScreenSize size : kSizes) {
    SCOPED_TRACE(nameOf(size));
    RealDataScope data(size.width, size.height);
    if (!data.available) GTEST_SKIP() << "no data set at " << menus_test::gameDataPath();
    ASSERT_TRUE(Game::s_headerImage);
    Game::s_mainMenu = new GameMenu();
    GameMenu& page = *Game::s_mainMenu;
    page.setItems(data.text(u"MENU_MAIN"));
    page.select(page.itemCount() - 1);
    settle(page);
    ASSERT_LT(page.scrollY + page.itemY[0], 0) << "the first row has scrolled off";
    DPtr<DImage> screen = data.newScreen();
    DPtr<RecordingGraphics> g = new RecordingGraphics(screen);
    page.paint(g);
    EXPECT_TRUE(data.save("main_menu_last_item", screen));

    const int32_t border = MenuStatics::s_borderStrips[0]->getHeight();
    const int32_t titleBottom = 2 * border - border / 2 + Game::s_headerImage->getHeight();
    // The rows' draws: everything before the borders.
    for (const DrawCall& call : g->calls) {
      if (call.image == MenuStatics::s_borderStrips[0].get()) break;
      const int32_t visibleTop = std::max(call.y, call.clipY);
      const int32_t visibleBottom =
          std::min(call.y + call.height, call.clipY + call.clipHeight);
      if (visibleBottom <= visibleTop) continue;
      EXPECT_GE(visibleTop, titleBottom) << "a draw at " << call.x << ", " << call.y;
    }
  }
}

// A drag leaves the page wherever the stylus let go, not on an item: at every row of the way
// from one end of the drag's reach to the other, no row shows against the title or under it.
TEST(MenuFitTest, ADraggedPageKeepsItsRowsClearOfTheTitle) {
  using tqm::gamelib::ScreenCanvas;
  for (const ResolutionFamily& family : kResolutionFamilies) {
    const ScreenSize size{family.width, family.height};
    SCOPED_TRACE(nameOf(size));
    RealDataScope data(size.width, size.height);
    if (!data.available) GTEST_SKIP() << "no data set at " << menus_test::gameDataPath();
    Game::s_optionsMenu = new GameMenu();
    GameMenu& page = *Game::s_optionsMenu;
    page.setItems(data.text(isTouchScreen() ? u"MENU_OPTION_TOUCH" : u"MENU_OPTION"));
    settle(page);
    std::vector<const void*> rows;
    for (int32_t b = 0; b < MenuStatics::s_buttonImages->length; ++b)
      rows.push_back(MenuStatics::s_buttonImages[b].get());
    const layout_check::StripInk font;
    const DPtr<DImage> screen = DImage::createImage(size.width, size.height);
    auto& flags = ScreenCanvas::s_actionFlags;
    // The stylus goes down mid-screen and moves a pixel a tick, up to the drag's reach and back
    // down to its other end.
    ScreenCanvas::s_pointerY = size.height / 2;
    flags.pointerPressed = true;
    page.update();
    int32_t positions = 0;
    for (const int32_t step : {-1, 1}) {
      for (int32_t last = page.scrollY + 1; last != page.scrollY; ++positions) {
        last = page.scrollY;
        ScreenCanvas::s_pointerY += step;
        flags.pointerDragged = true;
        page.update();
        DPtr<RecordingGraphics> g = new RecordingGraphics(screen);
        page.paint(g);
        const layout_check::Reading reading = layout_check::readCalls(g->calls, font);
        std::vector<layout_check::Fault> faults = layout_check::rowsAgainstTitle(
            reading, g->calls, rows, {Game::s_headerImage.get()}, size.height);
        const std::vector<layout_check::Fault> under = layout_check::rowsUnderTitle(
            g->calls, rows, {Game::s_headerImage.get()}, size.height);
        faults.insert(faults.end(), under.begin(), under.end());
        for (const layout_check::Fault& fault : faults)
          ADD_FAILURE() << "dragged to " << page.scrollY << ": " << fault.kind << " " << fault.detail;
        if (!faults.empty()) break;
      }
    }
    flags = {};
    EXPECT_GT(positions, size.height / 2) << "the drag has run the list's length";
  }
}

}  // namespace menu_fit_test
}  // namespace zelvar
