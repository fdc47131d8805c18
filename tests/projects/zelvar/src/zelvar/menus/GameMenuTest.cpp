/*
 * Tests GameMenu's layout, glide, key and pointer handling, labels and volume keys on small item
 * lists. Before each test the fixture mounts its MenuScope and then lays out the menu screens.
 * Pages come from ';'-separated item lists, with '/' between an item's alternative texts. Input
 * reaches update() only through the shared ScreenCanvas action flags and pointer position, so
 * tests set them before a tick and clear them after. Volumes are read back from scope.media, and
 * some tests also set Game statics such as the options or main menu and the app state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamelib/ScreenCanvas.h"
#include "projects/zelvar/src/zelvar/menus/MenuFixtures.h"
#include "zelvar/application/AppState.h"
#include "zelvar/application/Game.h"
#include "zelvar/menus/GameMenu.h"
#include "zelvar/menus/MenuLayout.h"
#include "zelvar/menus/MenuStatics.h"

namespace zelvar {
namespace {

using menus_test::MenuScope;
using tqm::gamelib::ActionFlags;
using tqm::gamelib::ScreenCanvas;
using S = MenuStatics;

// Seven items cover one full six-item sway cycle and one more, so item 6 lands where item 0 does.
constexpr const char16_t* kSevenItems = u"A;B;C;D;E;F;G";
// The options of a device with and without a touch screen: the volumes move up by one item on
// a touch screen, which has no key-assignment item.
constexpr const char16_t* kKeyOptions =
    u"CONTROLS;SOUND ON/SOUND OFF;EFFECTS/-;MUSIC/-;STYLUS ON/STYLUS OFF;BACK";
constexpr const char16_t* kTouchOptions =
    u"SOUND ON/SOUND OFF;EFFECTS/-;MUSIC/-;FISH ON/FISH OFF;BACK";

// Effects sits at index 1 in the touch list and 2 in the key list, and music always follows it one
// index lower down.
const char16_t* optionsList() { return isTouchScreen() ? kTouchOptions : kKeyOptions; }
int32_t effectsItem() { return isTouchScreen() ? 1 : 2; }

// Copies the array's elements into a vector so that EXPECT_EQ can compare and print them.
std::vector<int32_t> valuesOf(const DPtr<DintArray>& array) {
  return std::vector<int32_t>(array->data, array->data + array->length);
}

class GameMenuTest : public ::testing::Test {
 protected:
  // The scope is mounted before layoutMenuScreens runs.
  void SetUp() override {
    scope.mount();
    layoutMenuScreens(false);
  }
  static DPtr<GameMenu> pageOf(const char16_t* list) {
    DPtr<GameMenu> page = new GameMenu();
    page->setItems(list);
    return page;
  }
  // Ticks until the glide has ended; the number of ticks it took.
  static int settle(GameMenu& page) {
    int ticks = 0;
    // selected stays -1 for as long as a glide runs; the 20-tick cap keeps a glide that never ends
    // from hanging the test.
    while (page.selected < 0 && ticks < 20) {
      page.update();
      ++ticks;
    }
    return ticks;
  }
  // Returns a reference to the shared static, so assigning {} clears every flag at once.
  static ActionFlags& flags() { return ScreenCanvas::s_actionFlags; }

  MenuScope scope;
};

// Steel 16 / 48 / 16 x 22 and arrows 10 wide on a 240-pixel screen: the sway repeats every six
// items, the rows step down by 39 pixels.
TEST_F(GameMenuTest, SwayAndSpacingOfTheItems) {
  DPtr<GameMenu> page = pageOf(kSevenItems);
  // Each button is 128 wide, so buttonX is centreX - 64 (128 → 64), the left arrow stands 10
  // further left (64 → 54) and the right arrow starts at the button's right edge (64 + 128 = 192).
  EXPECT_EQ(valuesOf(page->centreX), (std::vector<int32_t>{128, 144, 135, 111, 95, 104, 128}));
  EXPECT_EQ(valuesOf(page->buttonX), (std::vector<int32_t>{64, 80, 71, 47, 31, 40, 64}));
  EXPECT_EQ(valuesOf(page->arrowX[0]), (std::vector<int32_t>{54, 70, 61, 37, 21, 30, 54}));
  EXPECT_EQ(valuesOf(page->arrowX[1]), (std::vector<int32_t>{192, 208, 199, 175, 159, 168, 192}));
  EXPECT_EQ(valuesOf(page->itemY), (std::vector<int32_t>{0, 39, 78, 117, 156, 195, 234}));
  // textY is itemY plus half the 22-pixel button height: 0 + 11 = 11, 39 + 11 = 50.
  EXPECT_EQ(valuesOf(page->textY), (std::vector<int32_t>{11, 50, 89, 128, 167, 206, 245}));
  ASSERT_EQ(S::s_buttonImages->length, 6);
  EXPECT_EQ(DPtr<DImage>(S::s_buttonImages[0])->getWidth(), 128);
}

TEST_F(GameMenuTest, GlideMovesSixTicksThenSnaps) {
  DPtr<GameMenu> page = pageOf(kSevenItems);
  settle(*page);
  page->select(3);
  const int32_t background = Game::s_backgroundScroll;
  for (int tick = 0; tick < 6; ++tick) {
    EXPECT_FALSE(page->update());
    EXPECT_EQ(page->selected, -1) << tick;
  }
  // Six glide ticks move the background by 12 in all; the snapping tick adds nothing, as the check
  // after it shows.
  EXPECT_EQ(Game::s_backgroundScroll, background - 12);
  page->update();
  EXPECT_EQ(page->selected, 3);
  EXPECT_EQ(page->gliding, 0);
  // The snap scrolls the page so that the chosen item's text line sits on the focus line.
  EXPECT_EQ(page->scrollY, S::s_menuFocusY - page->textY[3]);
  EXPECT_EQ(page->arrowPos[0], page->arrowX[0][3]);
  EXPECT_EQ(Game::s_backgroundScroll, background - 12);
}

TEST_F(GameMenuTest, KeysOnASettledPageWrapAround) {
  struct Case {
    int32_t from;
    bool up;
    int32_t to;
    bool movedUp;
  };
  // Wrapping from the first item to the last is not a move up, and wrapping from the last item to
  // the first is one.
  for (const Case& c : {Case{0, true, 6, false}, Case{3, true, 2, true}, Case{6, false, 0, true},
                        Case{3, false, 4, false}}) {
    SCOPED_TRACE(testing::Message() << c.from << (c.up ? " up" : " down"));
    DPtr<GameMenu> page = pageOf(kSevenItems);
    page->select(c.from);
    settle(*page);
    (c.up ? flags().up : flags().down) = true;
    page->update();
    // Clears the held key so that the next case starts without it.
    flags() = {};
    EXPECT_EQ(page->target, c.to);
    EXPECT_EQ(page->movedUp, c.movedUp);
    EXPECT_EQ(page->glideSteps, 6);
  }
}

// While gliding a key moves the target without wrapping; at either end it does nothing.
TEST_F(GameMenuTest, KeysDuringAGlideStopAtTheEnds) {
  struct Case {
    int32_t target;
    bool up;
    int32_t expected;
  };
  // select() starts a glide here, so the key acts during it: it moves the target by one and stops
  // at either end.
  for (const Case& c : {Case{0, true, 0}, Case{6, false, 6}, Case{3, true, 2}, Case{3, false, 4}}) {
    SCOPED_TRACE(testing::Message() << c.target << (c.up ? " up" : " down"));
    DPtr<GameMenu> page = pageOf(kSevenItems);
    settle(*page);
    page->select(c.target);
    (c.up ? flags().up : flags().down) = true;
    EXPECT_NO_THROW(page->update());
    EXPECT_EQ(page->target, c.expected);
    // update() consumes the key flags it handles.
    EXPECT_FALSE(flags().up || flags().down);
  }
}

TEST_F(GameMenuTest, GlideRestartedWhileRunningHasFiveSteps) {
  DPtr<GameMenu> page = pageOf(kSevenItems);
  settle(*page);
  page->select(3);
  EXPECT_EQ(page->glideSteps, 6);
  page->select(4);
  // A glide restarted mid-way gets one step fewer than a fresh one.
  EXPECT_EQ(page->glideSteps, 5);
  // Five glide ticks and one snapping tick make 6, just as a six-step glide takes 7 ticks to
  // settle.
  EXPECT_EQ(settle(*page), 6);
  EXPECT_EQ(page->selected, 4);
}

TEST_F(GameMenuTest, ChoiceIsReportedExactlyOnce) {
  DPtr<GameMenu> page = pageOf(kSevenItems);
  page->select(2);
  settle(*page);
  flags().fire = true;
  int reports = 0;
  // Fire stays set for twelve ticks, yet only one tick may report the choice.
  for (int tick = 0; tick < 12; ++tick)
    if (page->update()) {
      ++reports;
      EXPECT_EQ(page->selected, 2);
    }
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(page->selected, 2);
  EXPECT_FALSE(flags().fire);
}

TEST_F(GameMenuTest, FirePressedDuringAGlideIsDropped) {
  DPtr<GameMenu> page = pageOf(kSevenItems);
  // A page fresh from pageOf is still gliding, since the other tests settle it first.
  flags().fire = true;
  EXPECT_FALSE(page->update());
  EXPECT_FALSE(flags().fire);
  // The dropped press must not be reported later, once the glide has ended.
  for (int tick = 0; tick < 10; ++tick) EXPECT_FALSE(page->update());
}

TEST_F(GameMenuTest, LabelsOfItemsOnAndOff) {
  struct Case {
    int32_t item;
    bool on;
    bool value;
    std::u16string label;
  };
  DPtr<GameMenu> page = pageOf(u"ONE/OFF;LANG/x;TWO/XY;PLAIN;A/B/C");
  const Case cases[] = {
      {0, true, false, u"ONE"}, {0, false, false, u"OFF"},   {1, false, true, u"x"},
      {2, false, false, u"XY"}, {3, false, false, u"PLAIN"}, {4, false, false, u"A"},
  };
  // itemOn is set before each check because an item's label depends on it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    page->itemOn[c.item] = c.on;
    EXPECT_EQ(page->isValueItem(c.item), c.value);
    EXPECT_EQ(page->labelOf(c.item)->view(), c.label);
  }
  // The selected value item shows its name even while off.
  page->select(1);
  settle(*page);
  EXPECT_EQ(page->labelOf(1)->view(), u"LANG");
}

// A list of another length keeps the page's items: missing texts are empty, extras dropped.
TEST_F(GameMenuTest, NewTextsKeepTheItemCount) {
  DPtr<GameMenu> page = pageOf(u"A;B/C;D");
  // Two texts for three items leave item 2 with an empty label.
  page->setItemTexts(u"X;Y/Z");
  ASSERT_EQ(page->itemCount(), 3);
  EXPECT_EQ(page->labelOf(0)->view(), u"X");
  EXPECT_EQ(page->labelOf(2)->view(), u"");
  page->setItemTexts(u"1;2;3;4;5");
  ASSERT_EQ(page->itemCount(), 3);
  EXPECT_EQ(page->labelOf(2)->view(), u"3");
  // The on/off flags keep the page's length as well.
  EXPECT_EQ(page->itemOn->length, 3);
}

TEST_F(GameMenuTest, ValueKeysStepTheVolumesBySeven) {
  struct Case {
    bool effects;
    bool right;
    int32_t before;
    int32_t after;
  };
  // Volumes step by 7 and are clamped to 0..64: 60 + 7 = 67 gives 64, and 3 - 7 gives 0.
  const Case cases[] = {
      {true, true, 0, 7},  {true, true, 60, 64}, {true, true, 64, 64},  {true, false, 7, 0},
      {true, false, 3, 0}, {true, false, 0, 0},  {false, true, 21, 28}, {false, false, 64, 57},
  };
  Game::s_optionsMenu = pageOf(optionsList());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.effects << (c.right ? " right " : " left ") << c.before);
    GameMenu& page = *Game::s_optionsMenu;
    page.select(effectsItem() + (c.effects ? 0 : 1));
    settle(page);
    int32_t& volume = c.effects ? scope.media.sfx : scope.media.music;
    int32_t& other = c.effects ? scope.media.music : scope.media.sfx;
    volume = c.before;
    // The other volume is set to 33 to show that a key changes only the selected bar.
    other = 33;
    (c.right ? flags().right : flags().left) = true;
    page.update();
    EXPECT_EQ(volume, c.after);
    EXPECT_EQ(other, 33);
    EXPECT_FALSE(flags().left || flags().right);
  }
}

TEST_F(GameMenuTest, VolumesStayWhileSoundIsOff) {
  DPtr<GameMenu> page = pageOf(optionsList());
  page->select(effectsItem());
  settle(*page);
  scope.media.sfx = 21;
  Game::s_soundManager->disableSound();
  // Read after disableSound, whatever it did to sfx, so the check covers only the key press.
  const int32_t muted = scope.media.sfx;
  flags().right = true;
  page->update();
  EXPECT_EQ(scope.media.sfx, muted);
  // The volume saved before muting is kept as 21.
  EXPECT_EQ(Game::s_soundManager->savedSoundVolume, 21);
}

// A pause during play brings the main menu up gliding to "continue".
TEST_F(GameMenuTest, PauseInPlaySelectsContinue) {
  // CONTINUE is item 1, the target expected after the pause.
  Game::s_mainMenu = pageOf(u"NEW GAME;CONTINUE;OPTIONS;EXIT");
  settle(*Game::s_mainMenu);
  DPtr<Game> game = new Game();
  Game::s_appState = STATE_PLAYING;
  game->interrupt();
  EXPECT_EQ(Game::s_appState, STATE_MAIN_MENU);
  EXPECT_EQ(Game::s_mainMenu->target, 1);
  settle(*Game::s_mainMenu);
  EXPECT_EQ(Game::s_mainMenu->selected, 1);
  // Clears the static game instance so that later tests do not see this test's game.
  Game::s_instance = nullptr;
}

// The delta is the movement since the previous tick: a finger held still stops the list, and
// after release the last delta decays by 10 pixels per tick.
TEST_F(GameMenuTest, DragFollowsTheFingerAndFlingsOut) {
  DPtr<GameMenu> page = pageOf(kSevenItems);
  settle(*page);
  ScreenCanvas::s_pointerY = 200;
  flags().pointerPressed = true;
  page->update();
  const int32_t start = page->scrollY;
  ScreenCanvas::s_pointerY = 175;
  flags().pointerDragged = true;
  page->update();
  // A 25-pixel move of the finger scrolls the list by the same 25 pixels.
  EXPECT_EQ(page->scrollY, start - 25);
  page->update();
  page->update();
  // Two ticks with the finger still give a delta of 0, so the list does not move.
  EXPECT_EQ(page->scrollY, start - 25);
  ScreenCanvas::s_pointerY = 150;
  page->update();
  EXPECT_EQ(page->scrollY, start - 50);
  flags() = {};
  std::vector<int32_t> steps;
  for (int tick = 0; tick < 5; ++tick) {
    const int32_t before = page->scrollY;
    page->update();
    steps.push_back(before - page->scrollY);
  }
  // The last delta of 25 decays by 10 each tick: 25 - 10 = 15, then 5, then 0, where it stays.
  EXPECT_EQ(steps, (std::vector<int32_t>{15, 5, 0, 0, 0}));
}

TEST_F(GameMenuTest, DragStopsWithTheEndItemsOnTheLine) {
  DPtr<GameMenu> page = pageOf(kSevenItems);
  settle(*page);
  const int32_t line = 22 + 160;
  ScreenCanvas::s_pointerY = 10;
  flags().pointerPressed = true;
  page->update();
  ScreenCanvas::s_pointerY = 310;
  flags().pointerDragged = true;
  page->update();
  // A 300-pixel pull downward stops with the first item's top on the line rather than following
  // the finger.
  EXPECT_EQ(page->itemY[0] + page->scrollY, line);
  ScreenCanvas::s_pointerY = -900;
  page->update();
  // Dragging far upward stops symmetrically, with the last item's top on the same line.
  EXPECT_EQ(page->itemY[6] + page->scrollY, line);
}

}  // namespace
}  // namespace zelvar
