/*
 * Tests the canvas of the lcdui layer: how key codes map to game actions through built-in defaults
 * and selectable key sets, the static tables of default keys and key names, and how a canvas meets
 * the display and the screen in a running host. KeyMapTest builds an engine, application, display
 * and canvas directly and never runs the engine, which is enough for the key map. The DCanvasTest
 * cases instead run a whole host. Each one's step callback drives the canvas and records what
 * reaches the captured screen, or what the platform's input method was set to.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "HostScope.h"
#include "common/util/DStringManager.h"
#include "platform/aygshell.h"
#include "platform/screen.h"
#include "support/LargestAllocation.h"
#include "support/Thrown.h"
#include "win/GameEngine.h"
#include "win/microedition/lcdui/DDisplay.h"

namespace {

using tqm::lang::DintArray;
using tqm::lang::DObjectArray;
using tqm::microedition::lcdui::DCanvas;
using tqm::microedition::lcdui::DDisplay;
using Log = std::vector<std::string>;

// A canvas over an engine that never runs: enough for the key map.
class KeyMapTest : public testing::Test {
 protected:
  // Members are built in declaration order, so the engine comes first and the application exists
  // before the display. TheDisplayNeedsAnApplication below shows that a display made with no
  // application throws a null dereference.
  KeyMapTest()
      : m_engine(new tqm::util::DStringManager()),
        m_app(new RecordingApp()),
        m_display(new DDisplay()),
        canvas(new RecordingCanvas()) {}
  // Calls release on the canvas, display and application in the reverse order of their
  // construction, then on the application's static instance; the engine, a plain member, goes
  // last. ACanvasNeedsABackBufferToDrawInto repeats this order by hand.
  ~KeyMapTest() override {
    canvas.release();
    m_display.release();
    m_app.release();
    tqm::microedition::midlet::DMIDlet::s_instance.release();
  }

  // Copies the codes into a new int array of the list's length, in order; each such array is one
  // row of a key set.
  static DPtr<DintArray> keys(std::initializer_list<int32_t> codes) {
    DPtr<DintArray> array = new DintArray(static_cast<int32_t>(codes.size()));
    int32_t i = 0;
    for (int32_t code : codes) array->data[i++] = code;
    return array;
  }

  // Returns the actions as strings so a whole row of expectations compares in one check, and a
  // failure prints every action side by side.
  static Log actionsOf(DCanvas& canvas, std::initializer_list<int32_t> codes) {
    Log actions;
    for (int32_t code : codes) actions.push_back(std::to_string(canvas.getGameAction(code)));
    return actions;
  }

 private:
  // A value member declared first, so it is constructed before the pointers below and destroyed
  // after them.
  tqm::host::GameEngine m_engine;
  DPtr<RecordingApp> m_app;
  DPtr<DDisplay> m_display;

 protected:
  // Protected so the tests can use it, while the objects it depends on stay private.
  DPtr<RecordingCanvas> canvas;
};

TEST_F(KeyMapTest, TheDefaultKeysMapToTheirActions) {
  struct Case {
    int32_t code;
    int32_t action;
  };
  // Codes 10000 to 10004 are the keys named "Soft L", "Soft R", "Action", "#" and "*" in KeyNames
  // below, and 37 to 40 are the arrows. Several keys share an action: '5', 10002, 13 and 10 all
  // give 4. The codes '0' and 'A' have no default and give -1.
  const Case cases[] = {{'1', 5},    {'2', 0},    {'3', 6},   {'4', 2},    {'5', 4},
                        {'6', 3},    {'7', 7},    {'8', 1},   {'9', 8},    {'0', -1},
                        {10003, 12}, {10004, 11}, {10000, 9}, {10001, 10}, {10002, 4},
                        {37, 2},     {38, 0},     {39, 3},    {40, 1},     {-4, 13},
                        {13, 4},     {10, 4},     {-2, 16},   {-3, 17},    {'A', -1}};
  // A fresh canvas reports set 0, the one that holds the defaults.
  EXPECT_EQ(canvas->getKeySet(), 0);
  for (const Case& test : cases)
    EXPECT_EQ(canvas->getGameAction(test.code), test.action) << test.code;
}

TEST_F(KeyMapTest, AKeySetReplacesTheDefaultsOfTheActionsItDefines) {
  // Row i of a set lists the keys of action i. Rows 1 and 4 stay null, so actions 1 and 4 keep
  // their defaults; actions past the five rows, such as 8, do too.
  DPtr<DObjectArray> set = new DObjectArray(5);
  set->data[0] = keys({'W'});
  set->data[2] = keys({'A', 'Q'});
  set->data[3] = keys({'Q'});  // a key in two rows: the later action wins
  canvas->setKeySet(3, set);
  // Storing set 3 without selecting it changes nothing: '2' and 38 still give 0, and 'W' has no
  // action.
  EXPECT_EQ(actionsOf(*canvas, {'2', 38, 'W'}), (Log{"0", "0", "-1"})) << "set 3 is not selected";
  canvas->selectKeySet(3);
  EXPECT_EQ(canvas->getKeySet(), 3);
  // Row 0 takes '2' and 38 away from action 0 and gives it 'W'; row 2 does the same to '4' and 37
  // for 'A'. 'Q' lies in rows 2 and 3 and ends at 3. '5', '8' and '9' keep their defaults 4, 1 and
  // 8.
  EXPECT_EQ(actionsOf(*canvas, {'2', 38, 'W', '4', 37, 'A', 'Q', '5', '8', '9'}),
            (Log{"-1", "-1", "0", "-1", "-1", "2", "3", "4", "1", "8"}));

  // Storing the current set again rebuilds the map; removing it leaves the map until the next
  // selection.
  set = new DObjectArray(1);
  // The new set has only row 0, so after the rebuild 'W' is unmapped, 'Z' gives 0, and '4' is back
  // at its default 2.
  set->data[0] = keys({'Z'});
  canvas->setKeySet(3, set);
  EXPECT_EQ(actionsOf(*canvas, {'W', 'Z', '4'}), (Log{"-1", "0", "2"}));
  // After the selected set is cleared, 'Z' finds nothing and '2' gives its default 0 again.
  canvas->setKeySet(3, nullptr);
  EXPECT_EQ(actionsOf(*canvas, {'Z', '2'}), (Log{"-1", "0"}));
  // Storing the same rows under set 4, which is not selected, leaves the lookups as they were.
  canvas->setKeySet(4, set);
  EXPECT_EQ(actionsOf(*canvas, {'Z', '2'}), (Log{"-1", "0"}));
}

// A game reads the action of every key it is given, so a look-up (found or not, in the
// defaults or in a set) stays off the heap.
TEST_F(KeyMapTest, LookingUpAnActionAllocatesNothing) {
  // The count comes from an AddressSanitizer hook; without it the test cannot measure anything, so
  // it skips.
  if (!LargestAllocation::available()) GTEST_SKIP() << "needs AddressSanitizer's allocation hook";
  DPtr<DObjectArray> set = new DObjectArray(1);
  set->data[0] = keys({'W'});
  canvas->setKeySet(1, set);
  // For set 0 the expected actions are -1, 2, -1. For set 1, whose only row gives 'W' action 0,
  // they are 0, 2, -1, since 37 keeps its default there.
  constexpr int32_t kCodes[] = {'W', 37, 'A'};
  for (int32_t setId : {0, 1}) {
    // Selection happens outside the counted scope, so building the map may allocate; only the
    // look-ups are measured.
    canvas->selectKeySet(setId);
    // A fixed array filled inside the scope, so storing the results allocates nothing of its own.
    std::array<int32_t, 3> actions{};
    size_t made = 0;
    {
      LargestAllocation allocations;
      for (size_t i = 0; i < actions.size(); ++i) actions[i] = canvas->getGameAction(kCodes[i]);
      made = allocations.count();
    }
    EXPECT_EQ(made, 0u) << "set " << setId;
    EXPECT_EQ(actions, (std::array<int32_t, 3>{setId == 1 ? 0 : -1, 2, -1})) << "set " << setId;
  }
}

TEST(DCanvasStaticsTest, DefaultKeysOfEachAction) {
  struct Case {
    int32_t action;
    int32_t count;
    std::vector<int32_t> expected;  // empty: null
  };
  // A count of -1 returns every default key of the action. A smaller count cuts the list, and a
  // larger one pads it with -1, as the six slots for action 4 show. A count of 0 and the actions
  // 18 and -1 give null.
  const Case cases[] = {
      {4, -1, {'5', 10002, 13, 10}},
      {4, 2, {'5', 10002}},
      {4, 6, {'5', 10002, 13, 10, -1, -1}},
      {0, -1, {'2', 38}},
      {14, -1, {-2}},
      {17, -1, {-3}},
      {9, 1, {10000}},
      {4, 0, {}},
      {18, -1, {}},
      {-1, -1, {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.action << " " << test.count);
    DPtr<DintArray> keys = DCanvas::getDefaultKeys(test.action, test.count);
    if (test.expected.empty()) {
      EXPECT_EQ(keys, nullptr);
      continue;
    }
    ASSERT_NE(keys, nullptr);
    // Copies exactly length elements, so padding and truncation show in the comparison.
    EXPECT_EQ(std::vector<int32_t>(keys->data, keys->data + keys->length), test.expected);
  }
}

TEST(DCanvasStaticsTest, KeyNames) {
  struct Case {
    int32_t code;
    const char* name;
  };
  // Letters and digits name themselves. 96 to 105 give Numpad0 to Numpad9, and 112 to 123 give F1
  // to F12. Any code without a name, including 108, 124, negative codes and 0, gives "KEY "
  // followed by its decimal value.
  const Case cases[] = {
      {8, "Backspace"},  {9, "Tab"},        {12, "Clear"},
      {13, "Enter"},     {16, "Shift"},     {20, "Caps Lock"},
      {27, "Esc"},       {32, "Spacebar"},  {33, "Page Up"},
      {37, "Left"},      {40, "Down"},      {45, "Insert"},
      {46, "Delete"},    {48, "0"},         {57, "9"},
      {65, "A"},         {90, "Z"},         {91, "Win L"},
      {93, "App"},       {96, "Numpad0"},   {105, "Numpad9"},
      {106, "Num*"},     {107, "Num+"},     {108, "KEY 108"},
      {111, "Num/"},     {112, "F1"},       {123, "F12"},
      {124, "KEY 124"},  {144, "Num Lock"}, {145, "Scroll Lock"},
      {10000, "Soft L"}, {10001, "Soft R"}, {10002, "Action"},
      {10003, "#"},      {10004, "*"},      {-6, "KEY -6"},
      {0, "KEY 0"},
  };
  for (const Case& test : cases)
    EXPECT_EQ(narrowText(DCanvas::getKeyName(test.code)), test.name) << test.code;
}

// A second canvas, never made current, fills the screen blue and flushes, yet the probed pixel
// stays 0. With no current displayable, flushing the application's canvas also leaves 0. Only
// after it is made current again does its red fill appear.
TEST(DCanvasTest, OnlyTheShownCanvasReachesTheScreen) {
  HostScope host;
  Log seen;
  testApplication().onStep = [&](RecordingApp& app, int) {
    DPtr<RecordingCanvas> other = new RecordingCanvas();
    // Blue drawn on a canvas the display has never shown.
    other->getGraphics()->setColor(0x0000FF);
    other->getGraphics()->fillRect(0, 0, 240, 320);
    other->flushGraphics();
    seen.push_back(std::to_string(platform::captureScreen().at(5, 5)));

    DPtr<tqm::microedition::lcdui::DGraphics> graphics = app.canvas->getGraphics();
    graphics->setColor(0xFF0000);
    graphics->fillRect(0, 0, 240, 320);
    // Clearing the current displayable makes the display report none, checked on the next line.
    DDisplay::getDisplay(&app)->setCurrent(nullptr);
    seen.push_back("current " + std::string(DDisplay::s_instance->getCurrent() ? "some" : "none"));
    app.canvas->flushGraphics();
    seen.push_back(std::to_string(platform::captureScreen().at(5, 5)));
    DDisplay::getDisplay(&app)->setCurrent(app.canvas);
    DDisplay::getDisplay(&app)->setCurrent(app.canvas);
    app.canvas->flushGraphics();
    seen.push_back(std::to_string(platform::captureScreen().at(5, 5)));
    app.notifyDestroyed();
  };
  host.run();
  // The red 0xFF0000 fill reads back as 0xF800, its 16-bit 5-6-5 form on the screen.
  EXPECT_EQ(seen, (Log{"0", "current none", "0", std::to_string(0xF800)}));
  // These totals cover the whole run, not only the calls in this step.
  EXPECT_EQ(testApplication().entries("hideNotify").size(), 2u);
  EXPECT_EQ(testApplication().entries("showNotify").size(), 3u);
}

// The first back buffer matches the 240 by 320 screen. Setting that same size keeps the same image
// object. A different size replaces it with one of the new size, and getWidth follows.
TEST(DCanvasTest, ASizeChangeMakesANewBackBuffer) {
  HostScope host;
  testApplication().onStep = [](RecordingApp& app, int) {
    DPtr<tqm::microedition::lcdui::DImage> first = app.canvas->getBackBufferImage();
    EXPECT_EQ(first->getWidth(), 240);
    EXPECT_EQ(first->getHeight(), 320);
    app.canvas->setSize(240, 320);
    EXPECT_EQ(app.canvas->getBackBufferImage(), first);
    app.canvas->setSize(100, 50);
    EXPECT_NE(app.canvas->getBackBufferImage(), first);
    EXPECT_EQ(app.canvas->getBackBufferImage()->getWidth(), 100);
    EXPECT_EQ(app.canvas->getBackBufferImage()->getHeight(), 50);
    EXPECT_EQ(app.canvas->getWidth(), 100);
    app.notifyDestroyed();
  };
  host.run();
  // notifyDestroyed in the first step ends the run, so exactly one step entry is logged.
  EXPECT_EQ(testApplication().entries("step").size(), 1u);
}

// Newer platforms get the input method of the mode: numbers for 0 and 1, spelling for 2, and
// no change for any other mode.
TEST(DCanvasTest, TheInputModeSetsTheInputMethodOnNewerPlatforms) {
  // On major version 5 the recorded mode stays -1 throughout, so no call reaches the platform. On
  // 6 it reads 7 before any call and becomes 1 after mode 2. Mode 3 leaves it at 1, and so does
  // mode 0 on a hidden canvas. Showing that canvas sets it to 7.
  for (DWORD major : {5u, 6u}) {
    SCOPED_TRACE(major);
    DeviceProfile profile;
    profile.osMajor = major;
    HostScope host(profile);
    std::vector<long> modes;
    testApplication().onStep = [&](RecordingApp& app, int) {
      modes.push_back(platform::lastImeMode());
      app.canvas->setInputMode(2);
      modes.push_back(platform::lastImeMode());
      app.canvas->setInputMode(3);
      modes.push_back(platform::lastImeMode());
      DPtr<RecordingCanvas> hidden = new RecordingCanvas();
      hidden->setInputMode(0);
      modes.push_back(platform::lastImeMode());
      DDisplay::getDisplay(&app)->setCurrent(hidden);
      modes.push_back(platform::lastImeMode());
      app.notifyDestroyed();
    };
    host.run();
    EXPECT_EQ(modes,
              major == 6 ? (std::vector<long>{7, 1, 1, 1, 7})
                         : (std::vector<long>{-1, -1, -1, -1, -1}));
  }
}

// With no running engine the canvas has width 0 and no back buffer, so getGraphics dereferences
// null.
TEST(DCanvasTest, ACanvasNeedsABackBufferToDrawInto) {
  tqm::host::GameEngine engine(new tqm::util::DStringManager());
  DPtr<RecordingApp> app = new RecordingApp();
  DPtr<DDisplay> display = new DDisplay();
  DPtr<RecordingCanvas> canvas = new RecordingCanvas();
  EXPECT_EQ(canvas->getWidth(), 0);
  EXPECT_EQ(thrownBy([&] { canvas->getGraphics(); }), expectNullDereference());
  canvas.release();
  display.release();
  app.release();
  tqm::microedition::midlet::DMIDlet::s_instance.release();
}

TEST(DCanvasTest, TheDisplayNeedsAnApplication) {
  // A display built with no application throws before s_instance is set, so it stays null;
  // getDisplay(nullptr) throws the same way.
  EXPECT_EQ(thrownBy([] { DPtr<DDisplay> display = new DDisplay(); }), expectNullDereference());
  EXPECT_EQ(DDisplay::s_instance, nullptr);
  EXPECT_EQ(thrownBy([] { DDisplay::getDisplay(nullptr); }), expectNullDereference());
}

}  // namespace
