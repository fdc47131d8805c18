/*
 * Tests ScreenCanvas input handling inside a GameCanvasScope that supplies a canvas, a
 * controllable clock, a folder and the application. The tests cover the key ring and how key codes
 * become ActionFlags, and pointer presses, drags and double taps. They also cover soft-key corners
 * on menu screens, size changes checked against resolution files, clearing input, a hidden digit
 * sequence, and pause and show notifications. All of this state is static on ScreenCanvas and
 * GameScreen, so tests reset flags() themselves between cases.
 */
#include "gamelib/ScreenCanvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gamelib/GameImage.h"
#include "gamelib/ImageManager.h"
#include "projects/gamelib/gamelib/GameCanvasScope.h"

namespace tqm::gamelib {
namespace {

using lang::DObjectArray;

// Left and up arrows, matching the codes in the game-action table. The states are values of
// GameScreen::s_appState.
constexpr int32_t kLeftKey = 37;
constexpr int32_t kUpKey = 38;
constexpr int32_t kStateLoading = 3;
constexpr int32_t kStatePlaying = 6;
constexpr int32_t kStateMainMenu = 7;

ActionFlags& flags() { return ScreenCanvas::s_actionFlags; }

// The key codes the next `count` steps take from the ring.
std::vector<int32_t> processKeys(int count) {
  std::vector<int32_t> codes;
  for (int i = 0; i < count; ++i) {
    ScreenCanvas::processNextKey();
    codes.push_back(ScreenCanvas::s_keyCode);
  }
  return codes;
}

// Both indices at -1 mark an empty ring.
bool ringIsEmpty() { return ScreenCanvas::s_keyReadIndex == -1 && ScreenCanvas::s_keyWriteIndex == -1; }

class ScreenCanvasTest : public ::testing::Test {
 protected:
  void press(int32_t x, int32_t y) { scope.canvas->pointerPressed(x, y); }
  void release(int32_t x, int32_t y) { scope.canvas->pointerReleased(x, y); }

  // Soft-key frames of 30 x 20 (left) and 40 x 25 (right).
  static void giveSoftKeys() {
    DPtr<DObjectArrayOf<GameImage>> images = new DObjectArrayOf<GameImage>(2);
    images[0] = new GameImage(nullptr, 0, 0, 30, 20);
    images[1] = new GameImage(nullptr, 0, 0, 40, 25);
    GameScreen::s_softKeyImages = images;
  }

  GameCanvasScope scope;
};

// The ring has 1024 slots. Presses 1 to 1023 fill slots 0 to 1022, and every later press
// overwrites the last slot, so it ends holding 1100.
TEST_F(ScreenCanvasTest, AFullRingKeepsItsFirstEventsAndOverwritesItsLastSlot) {
  for (int32_t code = 1; code <= 1100; ++code) scope.canvas->keyPressed(code);
  std::vector<int32_t> expected;
  for (int32_t code = 1; code <= 1023; ++code) expected.push_back(code);
  expected.push_back(1100);
  EXPECT_EQ(processKeys(1024), expected);
  EXPECT_TRUE(ringIsEmpty());
  scope.canvas->keyPressed(7);
  EXPECT_EQ(processKeys(1), std::vector<int32_t>{7}) << "an emptied ring starts again at 0";
}

// Press and release are queued, not applied. The first step sets left, and the second step applies
// the release and clears it.
TEST_F(ScreenCanvasTest, APressAndReleaseBeforeAStepIsSeenByExactlyOneStep) {
  scope.canvas->keyPressed(kLeftKey);
  scope.canvas->keyReleased(kLeftKey);
  EXPECT_FALSE(flags().left) << "keys wait for the step";
  ScreenCanvas::processNextKey();
  EXPECT_TRUE(flags().left);
  ScreenCanvas::processNextKey();
  EXPECT_FALSE(flags().left);
  EXPECT_TRUE(flags().anyKey) << "a release never clears anyKey";
  EXPECT_EQ(ScreenCanvas::s_keyCode, kLeftKey);
}

TEST_F(ScreenCanvasTest, EachGameActionSetsItsFlag) {
  struct Case {
    int32_t code;
    bool ActionFlags::*flag;
    const char* name;
  };
  const Case cases[] = {
      {37, &ActionFlags::left, "left"},          {39, &ActionFlags::right, "right"},
      {38, &ActionFlags::up, "up"},              {40, &ActionFlags::down, "down"},
      {13, &ActionFlags::fire, "fire"},          {'1', &ActionFlags::upLeft, "upLeft"},
      {'3', &ActionFlags::upRight, "upRight"},   {'7', &ActionFlags::downLeft, "downLeft"},
      {'9', &ActionFlags::downRight, "downRight"}, {10000, &ActionFlags::leftSoft, "leftSoft"},
      {10001, &ActionFlags::rightSoft, "rightSoft"}, {-4, &ActionFlags::back, "back"},
      {-2, &ActionFlags::volumeUp, "volumeUp"},  {-3, &ActionFlags::volumeDown, "volumeDown"},
  };
  // memcmp over the whole struct fails if any flag other than the case's own and anyKey is set.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    flags() = {};
    ScreenCanvas::keyToActions(test.code, true);
    ActionFlags expected;
    expected.*test.flag = true;
    expected.anyKey = true;
    EXPECT_EQ(std::memcmp(&flags(), &expected, sizeof expected), 0);
    ScreenCanvas::keyToActions(test.code, false);
    EXPECT_FALSE(flags().*test.flag);
  }
}

TEST_F(ScreenCanvasTest, TheSecondUpAndDownKeysAlsoSetUpAndDown) {
  // Slots 14 and 15 of key set 0 give 'Q' and 'Z' as the second up and down keys. Each sets its
  // alt flag and the main one.
  DPtr<DObjectArray> keys = new DObjectArray(16);
  keys->data[14] = new lang::DintArray(1, 0, 'Q');
  keys->data[15] = new lang::DintArray(1, 0, 'Z');
  scope.canvas->setKeySet(0, keys);
  ScreenCanvas::keyToActions('Q', true);
  EXPECT_TRUE(flags().upAlt && flags().up);
  ScreenCanvas::keyToActions('Q', false);
  EXPECT_FALSE(flags().upAlt || flags().up);
  ScreenCanvas::keyToActions('Z', true);
  EXPECT_TRUE(flags().downAlt && flags().down);
}

TEST_F(ScreenCanvasTest, AnUnmappedKeyOnlyCountsAsSomeKey) {
  scope.canvas->keyPressed('A');
  ScreenCanvas::processNextKey();
  ActionFlags expected;
  expected.anyKey = true;
  EXPECT_EQ(std::memcmp(&flags(), &expected, sizeof expected), 0);
  EXPECT_EQ(ScreenCanvas::s_keyCode, 'A');
  EXPECT_TRUE(GameScreen::s_paddleInput);
}

TEST_F(ScreenCanvasTest, TwoPressesCloserThan300MsAreADoubleTap) {
  struct Case {
    uint64_t gap;
    bool doubleTap;
  };
  // A 299 ms gap is a double tap and 300 ms is not. The 1000 ms advance keeps each case's first
  // press from pairing with the previous case.
  for (const Case test : {Case{299, true}, Case{300, false}, Case{0, true}}) {
    SCOPED_TRACE(test.gap);
    press(5, 5);
    EXPECT_FALSE(flags().doubleTap) << "the first press";
    release(5, 5);
    scope.clock.advance(test.gap);
    press(6, 6);
    EXPECT_EQ(flags().doubleTap, test.doubleTap);
    release(6, 6);
    EXPECT_FALSE(flags().doubleTap) << "a release ends it";
    scope.clock.advance(1000);
  }
}

TEST_F(ScreenCanvasTest, ADragOutsideTheScreenWidthIsIgnored) {
  // The screen is 240 wide: x of -1 and 241 are dropped, and 240 is accepted. The previous
  // position stays at the press point.
  press(100, 50);
  scope.canvas->pointerDragged(-1, 60);
  scope.canvas->pointerDragged(241, 60);
  EXPECT_FALSE(flags().pointerDragged);
  EXPECT_EQ(ScreenCanvas::s_pointerX, 100);
  scope.canvas->pointerDragged(240, 70);
  EXPECT_TRUE(flags().pointerDragged);
  EXPECT_EQ(ScreenCanvas::s_pointerX, 240);
  EXPECT_EQ(ScreenCanvas::s_pointerPrevX, 100);
  EXPECT_EQ(ScreenCanvas::s_pointerPrevY, 50);
}

TEST_F(ScreenCanvasTest, AReleaseAfterADragIsNoTapButAPointerRelease) {
  giveSoftKeys();
  GameScreen::s_appState = kStateMainMenu;
  flags().up = true;
  GameScreen::s_paddleShift = 9;
  // The press lands in the left soft-key corner, but the drag turns the release into a pointer
  // release. It also clears up and resets s_paddleShift.
  press(5, 315);
  scope.canvas->pointerDragged(6, 316);
  release(6, 316);
  EXPECT_FALSE(flags().leftSoft);
  EXPECT_FALSE(flags().up);
  EXPECT_FALSE(flags().pointerPressed || flags().pointerDragged);
  EXPECT_TRUE(flags().pointerReleased);
  EXPECT_EQ(GameScreen::s_paddleShift, 0);
  EXPECT_TRUE(GameScreen::s_paddleInput);
}

TEST_F(ScreenCanvasTest, ATapInASoftKeyCornerActsAsTheSoftKeyOnMenuScreens) {
  giveSoftKeys();
  struct Case {
    int32_t appState;
    int32_t x, y;
    bool leftSoft, rightSoft;
  };
  // On the 240 x 320 screen, the left corner is x < 30 and y >= 300 (320 - 20), and the right is x
  // > 200 (240 - 40). State 4 behaves like the main menu, while play and loading ignore corners.
  const Case cases[] = {
      {kStateMainMenu, 29, 300, true, false},  {kStateMainMenu, 30, 300, false, false},
      {kStateMainMenu, 29, 299, false, false}, {kStateMainMenu, 201, 300, false, true},
      {kStateMainMenu, 200, 319, false, false}, {4, 0, 319, true, false},
      {kStatePlaying, 0, 319, false, false},   {kStateLoading, 0, 319, false, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::to_string(test.appState) + " at " + std::to_string(test.x) + "," +
                 std::to_string(test.y));
    GameScreen::s_appState = test.appState;
    flags() = {};
    press(test.x, test.y);
    release(test.x, test.y);
    EXPECT_EQ(flags().leftSoft, test.leftSoft);
    EXPECT_EQ(flags().rightSoft, test.rightSoft);
    EXPECT_EQ(flags().anyKey, test.leftSoft || test.rightSoft);
    scope.clock.advance(1000);
  }
}

TEST_F(ScreenCanvasTest, ATapWithoutSoftKeyFramesStillMakesParticles) {
  static std::vector<std::string> bursts;
  bursts.clear();
  // Records each burst as count@x,y. The tap at 0,319 is expected to give one burst of 15, though
  // without soft-key frames no soft key fires.
  ScreenCanvas::s_spawnParticles = [](int32_t count, int32_t x, int32_t y) {
    bursts.push_back(std::to_string(count) + "@" + std::to_string(x) + "," + std::to_string(y));
  };
  GameScreen::s_appState = 15;  // a prompt entered from play: the menu frames are released
  press(0, 319);
  release(0, 319);
  EXPECT_FALSE(flags().leftSoft);
  EXPECT_EQ(bursts, std::vector<std::string>{"15@0,319"});
}

TEST_F(ScreenCanvasTest, ASizeChangeToANewSizeEmptiesTheRingAndChecksTheResolutionFile) {
  // Only 480 x 640 has a resolution file, so 320 x 240 ends unsupported.
  scope.folder.writeFile("480x640.dat", "PATH=r480/\n");
  scope.canvas->keyPressed(kUpKey);
  flags().pointerPressed = flags().leftSoft = true;
  // The current size changes nothing: the queued key and the flags survive. The new size then
  // empties the ring, clears the pointer and soft-key flags, and widens the clip.
  scope.canvas->sizeChanged(240, 320);
  EXPECT_FALSE(ringIsEmpty()) << "the same size changes nothing";
  EXPECT_TRUE(flags().leftSoft);
  scope.canvas->sizeChanged(480, 640);
  EXPECT_TRUE(ringIsEmpty());
  EXPECT_EQ(ScreenCanvas::s_screenWidth, 480);
  EXPECT_EQ(ScreenCanvas::s_screenHeight, 640);
  EXPECT_EQ(ScreenCanvas::s_graphics->getClipWidth(), 480);
  EXPECT_TRUE(GameLib::s_resolutionSupported);
  EXPECT_FALSE(flags().pointerPressed || flags().leftSoft);
  scope.canvas->sizeChanged(320, 240);
  EXPECT_FALSE(GameLib::s_resolutionSupported);
}

TEST_F(ScreenCanvasTest, ClearingInputKeepsHeldVolumeKeysAndThePointer) {
  scope.canvas->keyPressed(kLeftKey);
  ScreenCanvas::s_keyCode = kLeftKey;
  ActionFlags all;
  // Filling with byte 1 sets every bool flag true.
  std::memset(static_cast<void*>(&all), 1, sizeof all);
  flags() = all;
  // clearInput keeps the two volume flags, pointerPressed and debugJump, zeroes s_keyCode and
  // empties the ring. clearActions keeps only debugJump and leaves the ring alone.
  GameScreen::clearInput();
  ActionFlags expected;
  expected.volumeUp = expected.volumeDown = expected.pointerPressed = expected.debugJump = true;
  EXPECT_EQ(std::memcmp(&flags(), &expected, sizeof expected), 0);
  EXPECT_EQ(ScreenCanvas::s_keyCode, 0);
  EXPECT_TRUE(ringIsEmpty());

  scope.canvas->keyPressed(kLeftKey);
  flags() = all;
  ScreenCanvas::clearActions();
  ActionFlags onlyDebug;
  onlyDebug.debugJump = true;
  EXPECT_EQ(std::memcmp(&flags(), &onlyDebug, sizeof onlyDebug), 0);
  EXPECT_FALSE(ringIsEmpty()) << "clearActions leaves the ring";
}

TEST_F(ScreenCanvasTest, TheHiddenSequenceTakesThreeDigitsAndRaisesTheJump) {
  // The first four entries are the sequence A B C D. 'X' breaks the match, and the full sequence
  // followed by three digits is expected to leave 17 as the value, 4 in slot 4, and the match
  // reset.
  ScreenCanvas::s_debugDigits = new lang::DintArray(7, 0, 'A', 'B', 'C', 'D');
  GameScreen::s_gameState = 1;
  for (int32_t code : {'A', 'B', 'X', 'A', 'B', 'C', 'D', '4', '1', '7'})
    ScreenCanvas::keyToActions(code, true);
  EXPECT_TRUE(flags().debugJump);
  EXPECT_EQ(ScreenCanvas::s_debugValue, 17);
  EXPECT_EQ(ScreenCanvas::s_debugMatch, 0);
  EXPECT_EQ(ScreenCanvas::s_debugDigits->data[4], 4);
  EXPECT_FALSE(flags().downLeft) << "a typed digit is consumed, '7' is no diagonal here";

  flags() = {};
  GameScreen::s_gameState = 2;
  // In game state 2 the sequence is not taken, so '7' acts as the down-left diagonal.
  for (int32_t code : {'A', 'B', 'C', 'D', '7'}) ScreenCanvas::keyToActions(code, true);
  EXPECT_FALSE(flags().debugJump) << "only in the first play states";
  EXPECT_TRUE(flags().downLeft);
}

TEST_F(ScreenCanvasTest, PausingInterruptsTheScreenAndQueuesTheBackKey) {
  DPtr<RecordingScreen> screen = new RecordingScreen();
  GameLib::s_currentGame = screen;
  // Pausing resets the key set to 0, interrupts the current screen once, and queues a back press
  // and release that take two steps.
  scope.canvas->selectKeySet(1);
  scope.application->pauseApp();
  EXPECT_EQ(screen->interrupts, 1);
  EXPECT_EQ(scope.canvas->getKeySet(), 0);
  ScreenCanvas::processNextKey();
  EXPECT_TRUE(flags().back);
  ScreenCanvas::processNextKey();
  EXPECT_FALSE(flags().back);
  EXPECT_TRUE(ringIsEmpty());
}

TEST_F(ScreenCanvasTest, ShowingTheCanvasRestartsTheStepClock) {
  scope.clock.advance(5000);
  // Showing sets the step clock to the current time, here the start plus 5000 ms. Hiding
  // interrupts the current screen.
  scope.canvas->showNotify();
  EXPECT_EQ(GameLib::s_stepClock, static_cast<int64_t>(GameCanvasScope::kStartMs + 5000));
  DPtr<RecordingScreen> screen = new RecordingScreen();
  GameLib::s_currentGame = screen;
  scope.canvas->hideNotify();
  EXPECT_EQ(screen->interrupts, 1);
}

}  // namespace
}  // namespace tqm::gamelib
