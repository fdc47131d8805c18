/*
 * Tests the GUI engine through its public calls and the canvas statics it reads. The Pen fixture
 * builds one full screen holding two EventLog widgets. It sets the ScreenCanvas pointer fields and
 * action flags before each tick(), so every update reads a prepared pen state. The other fixtures
 * cover the screen stack and its paint order, action dispatch and the action queue, the static
 * geometry and token helpers, and the language stamp that comes from a mounted archive. Each
 * EventLog records its events, so a test asserts by counting events or by reading the last point.
 */
#include "guilib/GUIEngine.h"

#include <gtest/gtest.h>

#include <string>

#include "gamelib/LangInfo.h"
#include "guilib/GUIPayload.h"
#include "projects/gamelib/gamelib/AssetArchive.h"
#include "projects/guilib/guilib/ToolkitFixture.h"

namespace tqm::guilib::testing {
namespace {

// A screen with two buttons; the pen is moved through the canvas statics as the canvas would.
class Pen : public ToolkitTest {
 protected:
  // Widget a covers x 10..60 and b covers x 100..150, both at y 10..60. The tick after the push
  // lets the screen settle, and the cleared logs make each test count only its own events.
  void SetUp() override {
    ToolkitTest::SetUp();
    screen = new EventLog(1);
    screen->setFullScreen();
    a = new EventLog(2);
    a->setBounds(10, 10, 50, 50);
    b = new EventLog(3);
    b->setBounds(100, 10, 50, 50);
    screen->addChild(a);
    screen->addChild(b);
    engine->pushScreen(screen);
    tick();
    a->events.clear();
    b->events.clear();
  }
  void TearDown() override {
    screen = a = b = nullptr;
    ToolkitTest::TearDown();
  }
  void press(int32_t x, int32_t y) {
    // The current and previous points are set to the same place, so the press tick sees no
    // movement and cannot count as a drag.
    ScreenCanvas::s_pointerX = ScreenCanvas::s_pointerPrevX = x;
    ScreenCanvas::s_pointerY = ScreenCanvas::s_pointerPrevY = y;
    ScreenCanvas::s_actionFlags.pointerPressed = true;
    tick();
  }
  void drag(int32_t x, int32_t y) {
    // The old point is shifted into the previous fields before the move, so each tick's movement
    // is the gap from the last point and not from the press.
    ScreenCanvas::s_pointerPrevX = ScreenCanvas::s_pointerX;
    ScreenCanvas::s_pointerPrevY = ScreenCanvas::s_pointerY;
    ScreenCanvas::s_pointerX = x;
    ScreenCanvas::s_pointerY = y;
    ScreenCanvas::s_actionFlags.pointerDragged = true;
    tick();
  }
  void hold() { tick(); }
  // Both flags are cleared together, so the next tick sees the pen fully up whether or not a drag
  // was under way.
  void release() {
    ScreenCanvas::s_actionFlags.pointerPressed = false;
    ScreenCanvas::s_actionFlags.pointerDragged = false;
    tick();
  }
  DPtr<EventLog> screen, a, b;
};

// The press at (20, 30) falls inside a only. lastPoint is local to a: (20, 30) less a's corner
// (10, 10) gives (10, 20).
TEST_F(Pen, TapHoldsThenReleasesOnTheWidget) {
  press(20, 30);
  EXPECT_TRUE(a->hasFlags(Flag::Pressed));
  hold();
  release();
  EXPECT_EQ(a->count(Event::PenHeld), 3);
  EXPECT_EQ(a->count(Event::PenReleased), 1);
  EXPECT_EQ(a->lastPoint, (GUIPoint{10, 20}));
  EXPECT_FALSE(a->hasFlags(Flag::Pressed));
  EXPECT_TRUE(b->events.empty());
}

TEST_F(Pen, MovementBelowTheThresholdIsNoDrag) {
  struct Case {
    int32_t dx, dy;
    bool drags;
  };
  // These cases show that a move of 4 on both axes is no drag, while a move of 5 on one axis is a
  // drag in either sign.
  for (const Case& c : {Case{4, 4, false}, Case{5, 0, true}, Case{0, -5, true}}) {
    // draggable is set on every pass and the log is cleared, so each case is counted alone.
    a->draggable = true;
    a->events.clear();
    press(20, 30);
    drag(20 + c.dx, 30 + c.dy);
    release();
    EXPECT_EQ(a->count(Event::Drag) > 0, c.drags) << c.dx << "," << c.dy;
    // A drag that starts on the pressed widget ends its press.
    EXPECT_EQ(a->count(Event::PenReleased), c.drags ? 0 : 1) << c.dx << "," << c.dy;
    EXPECT_FALSE(a->hasFlags(Flag::Pressed | Flag::Dragged));
  }
}

// The move of 20 would pass the threshold, but a is not draggable. The engine gives no Drag, and
// the release still ends the press with one PenReleased.
TEST_F(Pen, ANonDraggableTargetCancelsTheDragAndThePressGoesOn) {
  press(20, 30);
  drag(40, 30);
  drag(45, 30);
  release();
  EXPECT_EQ(a->count(Event::Drag), 0);
  EXPECT_EQ(a->count(Event::PenReleased), 1);
}

// Dragged is set by the first move past the threshold and is cleared by the release. Both drag
// ticks and the release show up among the Drag events.
TEST_F(Pen, DragSendsEachTicksMovement) {
  a->draggable = true;
  press(20, 30);
  drag(30, 30);
  EXPECT_TRUE(a->hasFlags(Flag::Dragged));
  drag(33, 31);
  release();
  EXPECT_FALSE(a->hasFlags(Flag::Dragged));
  EXPECT_EQ(a->count(Event::Drag), 3);
}

// With pressFollowsDrag the widget stays Pressed while it drags, and each later drag tick adds one
// PenHeld.
TEST_F(Pen, PressFollowsDragKeepsThePress) {
  a->draggable = true;
  a->pressFollowsDrag = true;
  press(20, 30);
  drag(30, 30);
  EXPECT_TRUE(a->hasFlags(Flag::Pressed | Flag::Dragged));
  const int32_t held = a->count(Event::PenHeld);
  drag(35, 30);
  EXPECT_EQ(a->count(Event::PenHeld), held + 1);
  release();
  EXPECT_FALSE(a->hasFlags(Flag::Pressed));
}

// The pointer moves over b only for the release tick, yet the release goes to the pressed widget
// a. Its point is local to a: (120 - 10, 30 - 10) = (110, 20).
TEST_F(Pen, ReleaseOverAnotherWidgetGoesToThePressedOne) {
  press(20, 30);
  ScreenCanvas::s_pointerX = 120;
  release();
  EXPECT_EQ(a->count(Event::PenReleased), 1);
  EXPECT_EQ(a->lastPoint, (GUIPoint{110, 20}));
  EXPECT_TRUE(b->events.empty());
}

// Pushing a screen during a press clears a's Pressed flag at once. The pen stays down across a
// tick and is then released, and neither screen gets a PenReleased.
TEST_F(Pen, AScreenChangeMidPressEndsTheGesture) {
  press(20, 30);
  DPtr<EventLog> other = new EventLog(9);
  other->setFullScreen();
  engine->pushScreen(other);
  EXPECT_FALSE(a->hasFlags(Flag::Pressed));
  // The canvas still reports the pen down; its release must not reach the old screen.
  ScreenCanvas::s_actionFlags.pointerPressed = true;
  tick();
  release();
  EXPECT_EQ(a->count(Event::PenReleased), 0);
  EXPECT_EQ(other->count(Event::PenReleased), 0);
  other = nullptr;
}

// Inside the list at y 100 the hidden child spans screen y 160..180, below the list's bottom edge
// at 150, so a tap at 170 reaches neither widget. A scroll of 30 moves the child to 130..150,
// where the tap at 140 lands.
TEST_F(Pen, ChildrenScrolledOutOfViewTakeNoTaps) {
  DPtr<EventLog> list = new EventLog(4);
  list->setBounds(0, 100, 100, 50);
  screen->addChild(list);
  DPtr<EventLog> hidden = new EventLog(5);
  hidden->setBounds(0, 60, 100, 20);
  list->addChild(hidden);
  tick();
  press(10, 170);
  release();
  EXPECT_EQ(hidden->count(Event::PenReleased), 0);
  EXPECT_EQ(list->count(Event::PenReleased), 0);
  list->scrollTo(0, 30);
  // scrollTo sets only the target. Setting scrollY as well puts the scroll in place at once, with
  // no smooth steps.
  list->scrollY = 30;
  press(10, 140);
  release();
  EXPECT_EQ(hidden->count(Event::PenReleased), 1);
}

// top is added after a and covers (40, 40) too, but the earlier sibling a takes the tap.
TEST_F(Pen, OverlappingSiblingsGoToTheEarlierOne) {
  DPtr<EventLog> top = new EventLog(6);
  top->setBounds(30, 30, 50, 50);
  screen->addChild(top);
  press(40, 40);
  release();
  EXPECT_EQ(a->count(Event::PenReleased), 1);
  EXPECT_EQ(top->count(Event::PenReleased), 0);
}

using Stack = ToolkitTest;

// Pushing x twice gives the stack x, y, x. The pop removes only the top copy, so x stays at index
// 0 under y.
TEST_F(Stack, DuplicatePushesPopTheTopCopy) {
  DPtr<EventLog> x = new EventLog(1);
  DPtr<EventLog> y = new EventLog(2);
  engine->pushScreen(x);
  engine->pushScreen(y);
  engine->pushScreen(x);
  engine->popScreen();
  ASSERT_EQ(engine->screens->size(), 2);
  EXPECT_EQ(engine->screens->elementAt(0), x.get());
  EXPECT_EQ(engine->topScreen(), y);
  // A parentless screen below the top stays where it is, told nothing.
  engine->removeScreen(x);
  ASSERT_EQ(engine->screens->size(), 2);
  EXPECT_EQ(engine->screens->elementAt(0), x.get());
  EXPECT_EQ(x->count(Event::ScreenRemoved), 1);
  // Below the top with a parent, it leaves the parent.
  DPtr<EventLog> holder = new EventLog(3);
  DPtr<EventLog> inner = new EventLog(4);
  holder->addChild(inner);
  engine->removeScreen(inner);
  EXPECT_EQ(inner->getParent(), nullptr);
  EXPECT_EQ(holder->getChildren(0)->size(), 0);
  EXPECT_EQ(inner->count(Event::ScreenRemoved), 1);
  // After popAllScreens the stack is empty, so topScreen gives null.
  engine->popAllScreens();
  EXPECT_EQ(engine->topScreen(), nullptr);
}

// Even-indexed screens are full-screen and odd ones are small, so screen 2 is the topmost
// full-screen one. Each paint adds 1 to scrollX. paint(false) paints screens 2 and 3 once each,
// and paint(true) then paints screen 3 again but not screen 2.
TEST_F(Stack, PaintStartsAtTheTopmostFullScreen) {
  std::vector<int32_t> order;
  DPtr<GUIWidget> screens[4];
  for (int32_t i = 0; i < 4; ++i) {
    screens[i] = new GUIWidget(i);
    if (i % 2 == 0) {
      screens[i]->setFullScreen();
    } else {
      screens[i]->setBounds(10, 10, 20, 20);
    }
    screens[i]->prePaintCallback = [](DPtr<GUIWidget> w, DPtr<DGraphics>) {
      w->scrollX += 1;  // counts the paints
      return 1;
    };
    engine->pushScreen(screens[i]);
  }
  engine->paint(false);
  EXPECT_EQ(screens[0]->scrollX + screens[1]->scrollX, 0);
  EXPECT_EQ(screens[2]->scrollX + screens[3]->scrollX, 2);
  engine->paint(true);
  EXPECT_EQ(screens[2]->scrollX, 1);
  EXPECT_EQ(screens[3]->scrollX, 2);
}

// With no screen on the stack, update leaves both pen fields false even though the canvas reports
// the pen down.
TEST_F(Stack, UpdateWithoutScreensLeavesThePenAlone) {
  ScreenCanvas::s_actionFlags.pointerPressed = true;
  engine->update();
  EXPECT_FALSE(engine->penPressed);
  EXPECT_FALSE(engine->penWasDown);
}

using Dispatch = ToolkitTest;

TEST_F(Dispatch, KindsActOnTheirSourceOrTarget) {
  DPtr<EventLog> w = new EventLog(1);
  w->setFlag(Flag::Focused, true);
  const int32_t point[2] = {3, 4};
  // Kind 1 with code 0 forwards the firing event and its payload; another code goes bare.
  GUIAction(1, 0, nullptr, nullptr).fire(w, Event::PenReleased, point, 8, nullptr);
  GUIAction(1, Event::Up, nullptr, nullptr).fire(w, Event::PenHeld, point, 8, nullptr);
  // The log is cleared before the drain, so only the queued actions' effects count: PenReleased
  // with point (3, 4) from code 0, then the bare Up.
  w->events.clear();
  drain();
  EXPECT_EQ(w->events, (std::vector<int32_t>{Event::PenReleased, Event::Up}));
  EXPECT_EQ(w->lastPoint, (GUIPoint{3, 4}));
  // Null sources and targets do nothing.
  for (int32_t kind = 0; kind <= 40; ++kind) {
    if (kind == 35) continue;
    engine->dispatch(new GUIAction(kind, 0, nullptr, nullptr));
  }
  // Volume kinds ignore a short payload.
  DPtr<GUIAction> volume = new GUIAction(31, 0, nullptr, nullptr);
  volume->event = Event::ValueChanged;
  volume->payload = {1, 2};
  volume->payloadLength = 2;
  engine->dispatch(volume);
}

// scrolled has no children, so there is nothing to scroll. Kind 25 moves the thumb back to y 0,
// and the thumb drag of kind 29 leaves scrollY at 0.
TEST_F(Dispatch, ScrollBarKindsWithNothingToScrollKeepTheThumbAtTheTop) {
  DPtr<GUIWidget> scrolled = new GUIWidget(1);
  scrolled->setBounds(0, 0, 100, 100);
  DPtr<GUIWidget> track = new GUIWidget(2);
  track->setBounds(0, 0, 10, 100);
  DPtr<GUIWidget> thumb = new GUIWidget(3);
  thumb->setBounds(0, 50, 10, 100);
  track->addChild(thumb);
  DPtr<GUIAction> follow = new GUIAction(25, 0, thumb, nullptr);
  follow->setSource(scrolled);
  engine->dispatch(follow);
  EXPECT_EQ(thumb->y, 0);
  DPtr<GUIAction> dragThumb = new GUIAction(29, 0, thumb, nullptr);
  dragThumb->setSource(scrolled);
  dragThumb->event = Event::Drag;
  dragThumb->payload = packInts({0, 0, 5, 60});
  // payloadLength counts bytes: four packed ints take 16.
  dragThumb->payloadLength = 16;
  engine->dispatch(dragThumb);
  EXPECT_EQ(scrolled->scrollY, 0);
}

// nextAction runs each callback. The code-1 action's callback returns 1, so that action is
// consumed and skipped, though calls still shows it ran. The code-2 action's callback returns 0,
// so that action is returned, and the code-3 action it fired during the drain is taken by the next
// call.
TEST_F(Dispatch, NextActionSkipsConsumedActionsAndTakesLatePosts) {
  DPtr<GUIWidget> w = new GUIWidget(1);
  // The variable is static so the captureless lambda can reach it, and it is reset because it
  // outlives each run.
  static int32_t calls;
  calls = 0;
  GUIAction(0, 1, nullptr, [](DPtr<GUIAction>) { return ++calls, 1; }).fire(w, 1, nullptr, 0, nullptr);
  GUIAction(0, 2, nullptr, [](DPtr<GUIAction> action) {
    GUIAction(0, 3, nullptr, nullptr).fire(action->getSource(), 1, nullptr, 0, nullptr);
    return 0;
  }).fire(w, 1, nullptr, 0, nullptr);
  DPtr<GUIAction> first = engine->nextAction();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->code, 2);
  EXPECT_EQ(calls, 1);
  DPtr<GUIAction> late = engine->nextAction();
  ASSERT_TRUE(late);
  EXPECT_EQ(late->code, 3);
  EXPECT_EQ(engine->nextAction(), nullptr);
}

// The fixture's screen is 240 x 320. In the overlap cases, edges that only touch (0..10 against
// 10..15) do not overlap, while containment and a one-pixel overlap do. Each pair is checked in
// both orders, and overlapsY gets the same rectangles with the axes swapped.
TEST_F(Dispatch, EngineServices) {
  EXPECT_EQ(GUIEngine::getScreenRect(), (GUIRect{0, 0, 240, 320}));
  struct Case {
    GUIRect a, b;
    bool overlaps;
  };
  for (const Case& c : {Case{{0, 0, 10, 1}, {10, 0, 5, 1}, false}, Case{{10, 0, 5, 1}, {0, 0, 10, 1}, false},
                        Case{{0, 0, 10, 1}, {2, 0, 3, 1}, true}, Case{{2, 0, 3, 1}, {0, 0, 10, 1}, true},
                        Case{{0, 0, 10, 1}, {9, 0, 5, 1}, true}}) {
    EXPECT_EQ(GUIEngine::overlapsX(c.a, c.b), c.overlaps) << c.a.x << " " << c.b.x;
    EXPECT_EQ(GUIEngine::overlapsY({c.a.y, c.a.x, c.a.height, c.a.width},
                                   {c.b.y, c.b.x, c.b.height, c.b.width}),
              c.overlaps);
  }
  // The token lookup ignores case: "PiC" finds the key stored as "pic".
  engine->tokens = new util::DHashtable(11, 75);
  engine->tokens->put(DPtr<DString>(u"pic"), DPtr<DString>(u"x"));
  EXPECT_TRUE(engine->getToken(u"PiC"));
}

// The engine over the game library's language list, as in a program that injects no language
// source: two languages, the second one stored as the choice.
class EngineLanguage : public ::testing::Test {
 protected:
  // With no language source injected, the engine uses the game library's list. The archive offers
  // two languages, and langid holds the bytes 0, 0, 0, 1, read back as the stored choice 1.
  void SetUp() override {
    ASSERT_EQ(GUIEngine::s_languageSource, nullptr);
    archive.add("lang.dat", utfLines({"LANG=English;Deutsch", "ID=en;de"}));
    archive.mount();
    archive.folder().writeFile("langid", std::string("\0\0\0\1", 4));
  }
  void TearDown() override { GUIEngine::shutdown(); }
  AssetArchive archive;
};

// The stamp starts at the stored choice 1. Choosing language 0 sets the stamp to 0 and writes 0
// back to langid as four zero bytes.
TEST_F(EngineLanguage, TheStampIsTheStoredChoiceThenEachNewOne) {
  DPtr<GUIEngine> engine = GUIEngine::getInstance();
  EXPECT_EQ(engine->languageStamp, 1);
  EXPECT_EQ(gamelib::LangInfo::getInstance()->getCurrentIndex(), 1);
  gamelib::LangInfo::getInstance()->setCurrentLanguage(0);
  EXPECT_EQ(engine->languageStamp, 0);
  EXPECT_EQ(archive.folder().readFile("langid"), std::string(4, '\0'));
}

}  // namespace
}  // namespace tqm::guilib::testing
