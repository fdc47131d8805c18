#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gamelib/ImageFont.h"
#include "gamelib/ScreenCanvas.h"
#include "projects/zelvar/src/zelvar/menus/MenuFixtures.h"
#include "projects/zelvar/src/zelvar/menus/FrameDraws.h"
#include "support/DeviceScope.h"
#include "support/LargestAllocation.h"
#include "win/lang/DSystem.h"
#include "zelvar/application/AppState.h"
#include "zelvar/application/Game.h"
#include "zelvar/menus/GameMenu.h"
#include "zelvar/menus/MenuLayout.h"
#include "zelvar/menus/MenuStatics.h"

namespace zelvar {
namespace {

using menus_test::MenuScope;
using tqm::gamelib::ScreenCanvas;
using S = MenuStatics;

constexpr const char16_t* kNineItems = u"ONE;TWO;THREE;FOUR;FIVE;SIX;SEVEN;EIGHT;NINE";

struct Row {
  int32_t index;
  int32_t button;  // index into s_buttonImages
  int32_t x;
  int32_t top;
};

// The buttons as painted, in order, with the page's item index.
std::vector<Row> paintedRows(const RecordingGraphics& g) {
  std::vector<Row> rows;
  int32_t index = GameMenu::s_firstVisible;
  for (const DrawCall& call : g.calls) {
    if (call.kind != DrawCall::Opaque) continue;
    for (int32_t b = 0; b < S::s_buttonImages->length; ++b)
      if (call.image == DPtr<DImage>(S::s_buttonImages[b]).get())
        rows.push_back({index++, b, call.x, call.y});
  }
  return rows;
}

void settle(GameMenu& page) {
  for (int tick = 0; tick < 20 && page.selected < 0; ++tick) page.update();
}

DPtr<RecordingGraphics> paintOf(GameMenu& page) {
  DPtr<RecordingGraphics> g = new RecordingGraphics(
      DImage::createImage(ScreenCanvas::s_screenWidth, ScreenCanvas::s_screenHeight));
  page.paint(g);
  return g;
}

// A press and a release at the point, one tick each.
bool tapAt(GameMenu& page, int32_t x, int32_t y) {
  ScreenCanvas::s_pointerX = x;
  ScreenCanvas::s_pointerY = y;
  ScreenCanvas::s_actionFlags.pointerPressed = true;
  page.update();
  ScreenCanvas::s_actionFlags.pointerPressed = false;
  return page.update();
}

// Rows are hit where they are painted, at every screen size of the data set, also where the
// rows' rounded spacing drifts from a fixed pitch.
TEST(GameMenuPaintTest, TapsHitTheRowsWhereTheyArePainted) {
  struct Case {
    int width, height, layoutClass;
  };
  for (const Case& c : {Case{240, 320, 240}, Case{480, 640, 480}, Case{480, 800, 480},
                        Case{320, 240, 240}, Case{640, 480, 352}, Case{176, 220, 176}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    MenuScope scope(c.width, c.height);
    scope.mountWith(menus_test::menuPackFrames(8, menus_test::buttonSizesOf(c.layoutClass)),
                    menus_test::gamePackFrames());
    setMenuLayoutTables(c.layoutClass, c.width);
    layoutMenuScreens(false);
    MenuScope::makeBorders();
    Game::s_mainMenu = new GameMenu();
    GameMenu& page = *Game::s_mainMenu;
    page.setItems(kNineItems);
    Game::s_appState = STATE_MAIN_MENU;
    const int32_t height = S::s_itemImages[0]->height;
    const int32_t width = DPtr<DImage>(S::s_buttonImages[0])->getWidth();
    page.select(6);
    settle(page);
    const std::vector<Row> rows = paintedRows(*paintOf(page));
    ASSERT_GE(rows.size(), 4u);
    for (const Row& row : rows) {
      for (int32_t y : {row.top, row.top + height / 2, row.top + height}) {
        SCOPED_TRACE(testing::Message() << "row " << row.index << " y " << y);
        page.select(6);
        settle(page);
        paintOf(page);
        const bool chosen = tapAt(page, row.x + width / 2, y);
        if (row.index == 6) {
          EXPECT_TRUE(chosen);
        } else {
          EXPECT_FALSE(chosen);
          EXPECT_EQ(page.target, row.index);
        }
      }
    }
  }
}

// A menu is painted every frame, also while its selection glides: labels, soft keys and
// buttons come without a heap allocation.
TEST(GameMenuPaintTest, AGlidingMenuIsPaintedWithoutAllocating) {
  if (!LargestAllocation::available()) GTEST_SKIP() << "needs AddressSanitizer's allocation hook";
  MenuScope scope;
  scope.mount();
  layoutMenuScreens(false);
  MenuScope::makeBorders();
  Game::s_mainMenu = new GameMenu();
  GameMenu& page = *Game::s_mainMenu;
  page.setItems(u"Play;Options;Help;About;Exit");
  Game::s_appState = STATE_MAIN_MENU;
  Game::s_strOk = u"Ok";
  Game::s_strExit = u"Exit";
  settle(page);
  DPtr<DImage> screen = DImage::createImage(ScreenCanvas::s_screenWidth, ScreenCanvas::s_screenHeight);
  DPtr<DGraphics> g = screen->getGraphics();
  page.paint(g);
  page.select(4);
  for (int frame = 0; frame < 12; ++frame) {
    SCOPED_TRACE(frame);
    LargestAllocation allocations;
    page.update();
    page.paint(g);
    EXPECT_EQ(allocations.count(), 0u);
  }
}

TEST(GameMenuPaintTest, VolumeBarShowsOneStepPerStartedSeven) {
  struct Case {
    int32_t volume, steps;
  };
  MenuScope scope;
  scope.mount();
  layoutMenuScreens(false);
  MenuScope::makeBorders();
  Game::s_optionsMenu = new GameMenu();
  GameMenu& page = *Game::s_optionsMenu;
  page.setItems(u"SOUND;EFFECTS/-;MUSIC/-;FISH;BACK;CONTROLS/-");
  const int32_t effects = isTouchScreen() ? 1 : 2;
  page.select(effects);
  settle(page);
  DPtr<GameImage> step = Game::s_menuPack->getImage(u"progressStep");
  // The bar lies under the label's line.
  const int32_t fontHeight = tqm::gamelib::ImageFont::getHeight();
  const int32_t barY = page.scrollY + page.textY[effects] - (fontHeight >> 1) + fontHeight;
  for (const Case& c :
       {Case{0, 0}, Case{1, 1}, Case{7, 1}, Case{8, 2}, Case{63, 9}, Case{64, 10}}) {
    SCOPED_TRACE(c.volume);
    scope.media.sfx = c.volume;
    scope.media.music = 64 - c.volume;
    DPtr<RecordingGraphics> g = paintOf(page);
    int32_t drawn = 0;
    for (int32_t k = 0; k < 12; ++k)
      drawn += countFrameAt(*g, *step, page.centreX[effects] + 1 + 7 * (k - 5), barY);
    EXPECT_EQ(drawn, c.steps);
  }
}

// A tap between the arrows of a selected volume sets the bar's step under it, ten at the most.
TEST(GameMenuPaintTest, TapOnAVolumeBarSetsItsStep) {
  struct Case {
    int32_t x;
    int32_t volume;
  };
  MenuScope scope;
  scope.mount();
  layoutMenuScreens(false);
  MenuScope::makeBorders();
  ASSERT_TRUE(isTouchScreen());
  Game::s_optionsMenu = new GameMenu();
  GameMenu& page = *Game::s_optionsMenu;
  page.setItems(u"SOUND;EFFECTS/-;MUSIC/-;FISH;BACK");
  Game::s_appState = STATE_OPTIONS;
  // Centre lines 128, 144, 135 of items 0..2 and 5-pixel steps: step (x - 103) / 7 for the
  // effects item; the arrows stand at 70 and 208.
  for (const Case& c : {Case{110, 7}, Case{138, 35}, Case{173, 70}, Case{200, 64}}) {
    SCOPED_TRACE(c.x);
    page.select(1);
    settle(page);
    paintOf(page);
    scope.media.sfx = 0;
    tapAt(page, c.x, GameMenu::s_firstRowY + page.itemY[1] + 5);
    EXPECT_EQ(scope.media.sfx, std::min(c.volume, 64));
  }
}

// Without a touch screen the options have one item more above the volumes, and the music bar
// is measured from the effects item's centre line.
TEST(GameMenuPaintTest, WithoutATouchScreenATapOnTheMusicBarSetsItsStep) {
  struct Case {
    int32_t x;
    int32_t volume;
  };
  // A phone without a touch screen; the answer to the touch question is asked afresh.
  struct KeysOnly {
    static DeviceProfile profile() {
      DeviceProfile phone;
      phone.platformType = u"SmartPhone";
      phone.libraries = {u"aygshell.dll"};
      phone.registry.clear();
      return phone;
    }
    KeysOnly() { tqm::lang::DSystem::resetTouchScreenAnswer(); }
    ~KeysOnly() { tqm::lang::DSystem::resetTouchScreenAnswer(); }
    DeviceScope device{profile()};
  } keysOnly;
  MenuScope scope;
  scope.mount();
  layoutMenuScreens(false);
  MenuScope::makeBorders();
  ASSERT_FALSE(isTouchScreen());
  Game::s_optionsMenu = new GameMenu();
  GameMenu& page = *Game::s_optionsMenu;
  page.setItems(u"SOUND;CONTROLS;EFFECTS/-;MUSIC/-;FISH;BACK");
  Game::s_appState = STATE_OPTIONS;
  // Centre lines 128, 135 and 111 of items 0, 2 and 3, 5-pixel steps: step (x - 70) / 7.
  for (const Case& c : {Case{100, 28}, Case{110, 35}, Case{138, 63}, Case{173, 64}}) {
    SCOPED_TRACE(c.x);
    page.select(3);
    settle(page);
    paintOf(page);
    scope.media.music = scope.media.sfx = 0;
    tapAt(page, c.x, GameMenu::s_firstRowY + page.itemY[3] + 5);
    EXPECT_EQ(scope.media.music, c.volume);
    EXPECT_EQ(scope.media.sfx, 0);
  }
}

TEST(GameMenuPaintTest, ButtonImagePerItemState) {
  struct Case {
    bool leds, lit, on, selected;
    int32_t button;  // 2: the lit LED of the current frame
  };
  const Case cases[] = {
      {false, false, true, false, 0}, {false, false, false, false, 1},
      {false, false, true, true, 2},  {false, false, false, true, 1},
      {true, true, false, false, 0},  {true, true, false, true, 2},
      {true, false, false, false, 1}, {true, false, true, false, 0},
  };
  MenuScope scope;
  scope.mount();
  layoutMenuScreens(false);
  MenuScope::makeBorders();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.leds << c.lit << c.on << c.selected);
    DPtr<GameMenu> page = new GameMenu();
    if (c.leds) {
      DPtr<DboolArray> flags = new DboolArray(1);
      flags[0] = c.lit;
      page->setItemsWithLeds(u"A;B", flags);
    } else {
      page->setItems(u"A;B");
    }
    page->select(c.selected ? 0 : 1);
    settle(*page);
    page->itemOn[0] = c.on;
    DPtr<RecordingGraphics> g = paintOf(*page);
    const std::vector<Row> rows = paintedRows(*g);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].index, 0);
    EXPECT_EQ(rows[0].button, c.button == 2 ? 2 + GameMenu::s_ledFrame : c.button);
  }
}

TEST(GameMenuPaintTest, EndItemsHaveNoHintBeyondThem) {
  MenuScope scope;
  scope.mount();
  layoutMenuScreens(false);
  MenuScope::makeBorders();
  DPtr<GameImage> up = Game::s_menuPack->getImage(u"infoScrollLU");
  DPtr<GameImage> down = Game::s_menuPack->getImage(u"infoScrollLD");
  DPtr<GameMenu> page = new GameMenu();
  page->setItems(u"A;B;C");
  for (int32_t item : {0, 1, 2}) {
    SCOPED_TRACE(item);
    page->select(item);
    settle(*page);
    DPtr<RecordingGraphics> g = paintOf(*page);
    const int32_t top = page->scrollY + page->itemY[item];
    const int32_t x = page->centreX[item] - up->width / 2;
    EXPECT_EQ(countFrameAt(*g, *up, x, top - up->height - 1), item > 0 ? 1 : 0);
    EXPECT_EQ(countFrameAt(*g, *down, x, top + 22 + 1), item < 2 ? 1 : 0);
  }
}

TEST(GameMenuPaintTest, NoVisibleRowLeavesTheFirstRowAboveTheScreen) {
  MenuScope scope;
  scope.mount();
  layoutMenuScreens(false);
  MenuScope::makeBorders();
  DPtr<GameMenu> page = new GameMenu();
  page->setItems(u"A;B;C");
  settle(*page);
  page->paint(new RecordingGraphics(DImage::createImage(240, 320)));
  EXPECT_EQ(GameMenu::s_firstRowY, page->scrollY);
  page->scrollY = -5000;
  page->paint(new RecordingGraphics(DImage::createImage(240, 320)));
  EXPECT_EQ(GameMenu::s_firstRowY, -320);
  EXPECT_EQ(GameMenu::s_firstVisible, 3);
}

// A row that reaches above the title's lower edge and the room of a selected row's up mark
// below it (the screen's top without a title) is left out instead of showing half a button
// under the title or against it; the rows below it show whole.
TEST(GameMenuPaintTest, ARowReachingUnderTheTitleIsNotPainted) {
  struct Case {
    const char* name;
    int32_t titleHeight;  // 0: no title picture
    // The title's lower edge, a border and a half down plus its height, then the up mark's
    // height and a pixel.
    int32_t rowsTop;
  };
  for (const Case& c : {Case{"title", 16, 24 + 16 + 5 + 1}, Case{"no title", 0, 0}}) {
    SCOPED_TRACE(c.name);
    MenuScope scope(176, 220);
    scope.mount();
    layoutMenuScreens(false);
    MenuScope::makeBorders();
    if (c.titleHeight) Game::s_headerImage = DImage::createImage(88, c.titleHeight);
    DPtr<GameMenu> page = new GameMenu();
    page->setItems(kNineItems);
    settle(*page);
    for (int32_t above : {1, 5}) {
      SCOPED_TRACE(above);
      page->scrollY = c.rowsTop - above - page->itemY[1];
      const std::vector<Row> rows = paintedRows(*paintOf(*page));
      ASSERT_FALSE(rows.empty());
      EXPECT_EQ(rows.front().index, 2);
      EXPECT_EQ(rows.front().top, page->scrollY + page->itemY[2]);
      EXPECT_EQ(GameMenu::s_firstVisible, 2);
    }
    Game::s_headerImage = nullptr;
  }
}

// A row that reaches below the top of the soft-key bar, the higher of the bottom border and
// the soft keys, is left out; the rows above it show whole, and a row ending on the bar shows.
TEST(GameMenuPaintTest, ARowReachingUnderTheSoftKeyBarIsNotPainted) {
  struct Case {
    int32_t borderHeight;
    int32_t barHeight;  // the fixture's left soft key is 16 high, the right one 12
  };
  for (const Case& c : {Case{6, 16}, Case{16, 16}, Case{20, 20}}) {
    SCOPED_TRACE(c.borderHeight);
    MenuScope scope(176, 220);
    scope.mount();
    layoutMenuScreens(false);
    MenuScope::makeBorders();
    S::s_borderStrips[0] = DImage::createImage(176, c.borderHeight);
    DPtr<GameMenu> page = new GameMenu();
    page->setItems(kNineItems);
    settle(*page);
    const int32_t barTop = 220 - c.barHeight;
    const int32_t buttonHeight = S::s_itemImages[0]->height;
    for (int32_t below : {0, 1, 5}) {
      SCOPED_TRACE(below);
      page->scrollY = barTop + below - buttonHeight - page->itemY[3];
      const std::vector<Row> rows = paintedRows(*paintOf(*page));
      ASSERT_FALSE(rows.empty());
      EXPECT_EQ(rows.back().index, below == 0 ? 3 : 2);
      EXPECT_LE(rows.back().top + buttonHeight, barTop);
    }
  }
}

// Fewer right-arrow frames than left ones: the shared frame counter stays within both.
TEST(GameMenuPaintTest, ArrowFramesOfUnequalSets) {
  MenuScope scope;
  std::vector<menus_test::Frame> frames;
  for (const menus_test::Frame& f : menus_test::menuPackFrames())
    if (f.name != "itemROn2" && f.name != "itemROn3") frames.push_back(f);
  scope.mountWith(frames, menus_test::gamePackFrames());
  layoutMenuScreens(false);
  MenuScope::makeBorders();
  DPtr<GameMenu> page = new GameMenu();
  page->setItems(u"A;B");
  for (int frame = 0; frame < 8; ++frame) {
    EXPECT_NO_THROW(page->paint(new RecordingGraphics(DImage::createImage(240, 320))));
    EXPECT_LT(GameMenu::s_arrowFrame, 2);
  }
}

// A language without a flag picture: the label alone, on the centre line.
TEST(GameMenuPaintTest, LanguageItemWithoutAFlag) {
  MenuScope scope;
  scope.archive.add("lang.dat", utfLines({"LANG=ENGLISH;DEUTSCH", "ID=en;de"}));
  scope.mount();
  layoutMenuScreens(false);
  MenuScope::makeBorders();
  tqm::gamelib::ImageFont::s_useSystemFont = true;
  Game::s_mainMenu = new GameMenu();
  GameMenu& page = *Game::s_mainMenu;
  page.setItems(u"PLAY;ENGLISH/-;EXIT");
  page.select(1);
  settle(page);
  DPtr<RecordingGraphics> g;
  ASSERT_NO_THROW(g = paintOf(page));
  const DrawCall* label = g->textOf(u"ENGLISH");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->x, page.centreX[1]);
}

}  // namespace
}  // namespace zelvar
