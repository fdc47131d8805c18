// Smooth scrolling, focus orders and moves, and key processing.
#include <gtest/gtest.h>

#include "guilib/GUIWidget.h"
#include "projects/guilib/guilib/ToolkitFixture.h"

namespace tqm::guilib::testing {
namespace {

// A 100 x 200 client area over 1000 pixels of content.
class Scrolling : public ToolkitTest {
 protected:
  // computeContentSize runs after the child is added, so the content height of 1000 against a
  // client height of 200 gives the scroll range 0..800 that the clamp test relies on.
  void SetUp() override {
    ToolkitTest::SetUp();
    list = new EventLog(1);
    list->setBounds(0, 0, 100, 200);
    content = new GUIWidget(2);
    content->setBounds(0, 0, 100, 1000);
    list->addChild(content);
    list->computeContentSize();
  }
  void TearDown() override {
    list = nullptr;
    content = nullptr;
    ToolkitTest::TearDown();
  }
  // The target is set once, and then each step's movement is recorded until the target is reached.
  // The cap of 50 ends the loop if the target is never reached.
  std::vector<int32_t> stepsTo(int32_t target) {
    list->scrollTo(0, target);
    std::vector<int32_t> steps;
    for (int32_t i = 0; i < 50 && list->scrollY != target; ++i) {
      const int32_t before = list->scrollY;
      list->stepScroll();
      steps.push_back(list->scrollY - before);
    }
    return steps;
  }
  DPtr<EventLog> list;
  DPtr<GUIWidget> content;
};

// Each step moves an eighth of the remaining distance, rounded down: 100 / 8 = 12, 88 / 8 = 11, 77
// / 8 = 9. Every step that moves sends one ScrollChanged.
TEST_F(Scrolling, AnEighthOfTheRemainingDistanceEachStep) {
  const std::vector<int32_t> steps = stepsTo(100);
  ASSERT_GE(steps.size(), 4u);
  EXPECT_EQ((std::vector<int32_t>{steps[0], steps[1], steps[2]}), (std::vector<int32_t>{12, 11, 9}));
  EXPECT_EQ(list->scrollY, 100);
  EXPECT_EQ(list->count(Event::ScrollChanged), static_cast<int32_t>(steps.size()));
  // Three quarters of the client height or more is one jump.
  list->scrollY = 0;
  // 150 is three quarters of the client height of 200, so the scroll makes one jump.
  EXPECT_EQ(stepsTo(150), std::vector<int32_t>{150});
  // A step that does not move sends nothing.
  list->events.clear();
  list->stepScroll();
  EXPECT_TRUE(list->events.empty());
}

// A target of 5000 clamps to 800, which is 1000 less the client height of 200. Once the content
// shrinks to 50 it fits, so scrollDown keeps the target at 0. With scrollEnabledY off, a target of
// 30 is not followed.
TEST_F(Scrolling, TargetsAreClampedToTheContent) {
  list->scrollTo(0, 5000);
  list->stepScroll();
  EXPECT_EQ(list->scrollY, 800);
  content->setSize(100, 50);
  list->computeContentSize();
  list->scrollY = 0;
  list->scrollDown(0);
  EXPECT_EQ(list->targetScrollY, 0);
  list->scrollEnabledY = false;
  list->scrollTo(0, 30);
  list->stepScroll();
  EXPECT_EQ(list->scrollY, 0);
}

// A step of 0 or below uses the default, which moves 40 here. A step in the same direction as a
// move under way counts from the shown position, not from the target (100 + 40 = 140 although the
// target is 300). Against a move in the other direction the new target lands nearer: 130 and 70.
TEST_F(Scrolling, StepOperationsTable) {
  struct Case {
    const char* name;
    int32_t shown, target;
    void (GUIWidget::*move)(int32_t);
    int32_t step;
    int32_t expected;
  };
  const Case cases[] = {
      {"down, nothing under way", 100, 100, &GUIWidget::scrollDown, 0, 140},
      {"down, with a move down", 100, 300, &GUIWidget::scrollDown, 40, 140},
      {"down, against a move up", 100, 10, &GUIWidget::scrollDown, 40, 130},
      {"up, against a move down", 100, 190, &GUIWidget::scrollUp, 40, 70},
      {"up, nothing under way", 100, 100, &GUIWidget::scrollUp, 0, 60},
      {"a negative step is the default", 100, 100, &GUIWidget::scrollUp, -7, 60},
      {"clamped at the bottom", 790, 790, &GUIWidget::scrollDown, 40, 800},
  };
  for (const Case& c : cases) {
    list->scrollY = c.shown;
    list->targetScrollY = c.target;
    (list.get()->*c.move)(c.step);
    EXPECT_EQ(list->targetScrollY, c.expected) << c.name;
  }
}

// On a screen 4 pixels high, the default step still moves the target by 1, from 100 to 99. When
// the target lies below the shown position at 150, scrollUp pulls the target back to the shown
// 100.
TEST_F(Scrolling, ATinyScreenStillScrolls) {
  ScreenCanvas::s_screenHeight = 4;
  list->scrollY = list->targetScrollY = 100;
  list->scrollUp(0);
  EXPECT_EQ(list->targetScrollY, 99);
  list->targetScrollY = 150;
  list->scrollUp(0);
  EXPECT_EQ(list->targetScrollY, 100);
}

// Children with focus orders; the parent is a focused screen.
class Focus : public ToolkitTest {
 protected:
  // The helper uses the order as both the id and the focus order, so focused() reports the order
  // unless a test overrides the id.
  DPtr<GUIWidget> child(int32_t order, GUIRect bounds = {}) {
    DPtr<GUIWidget> w = new GUIWidget(order);
    w->focusOrder = order;
    w->setBounds(bounds.x, bounds.y, bounds.width, bounds.height);
    parent->addChild(w);
    return w;
  }
  // -99 stands for no focused child.
  int32_t focused() const { return parent->focusedChild ? parent->focusedChild->id : -99; }
  void TearDown() override {
    parent = nullptr;
    ToolkitTest::TearDown();
  }
  DPtr<GUIWidget> parent = new GUIWidget(100);
};

// The children are added in the orders 3, 1, 2. focusNext with nothing focused takes the lowest
// order, 1, then goes 2, 3 and wraps back to 1. focusPrevious from 1 wraps to 3.
TEST_F(Focus, OrdersWrapBothWays) {
  child(3);
  child(1);
  child(2);
  parent->focusNext();
  EXPECT_EQ(focused(), 1);
  std::vector<int32_t> visited;
  for (int i = 0; i < 3; ++i) {
    parent->focusNext();
    visited.push_back(focused());
  }
  EXPECT_EQ(visited, (std::vector<int32_t>{2, 3, 1}));
  parent->focusPrevious();
  EXPECT_EQ(focused(), 3);
  // Only one child holds the focus flag.
  int32_t holders = 0;
  for (const DPtr<GUIWidget>& w : parent->childrenOf(0)) holders += w->hasFlags(Flag::Focused);
  EXPECT_EQ(holders, 1);
}

// A negative order, an invisible child, a disabled child and a child on layer 1 are all skipped,
// so focusFirst finds nothing. activate(true) does not focus the layer-1 child either. Only
// focusableWhenDisabled makes the disabled child 2 a candidate.
TEST_F(Focus, ChildrenThatNeverTakeTheFocus) {
  child(-1);
  child(1)->setFlag(Flag::Visible, false);
  child(2)->setFlag(Flag::Enabled, false);
  DPtr<GUIWidget> decoration = new GUIWidget(4);
  decoration->focusOrder = 4;
  decoration->layer = 1;
  parent->addChild(decoration);
  parent->focusFirst();
  EXPECT_EQ(focused(), -99);
  decoration->activate(true);
  EXPECT_FALSE(decoration->hasFlags(Flag::Focused));
  DPtr<GUIWidget> disabled = parent->findChildById(2, false);
  disabled->focusableWhenDisabled = true;
  parent->focusLast();
  EXPECT_EQ(focused(), 2);
}

// Both children have order 5. The ids are set after the calls, so the earlier child is 50, and it
// wins.
TEST_F(Focus, EqualOrdersGoToTheEarlierChild) {
  child(5)->id = 50;
  child(5)->id = 51;
  parent->focusFirst();
  EXPECT_EQ(focused(), 50);
}

// Inside the grid the moves go to the neighbouring cell. At an edge they wrap along the same row
// or column: up from row 0 gives row 2, and left from column 0 gives column 2.
TEST_F(Focus, DirectionalMovesOnAGrid) {
  // A 3 x 3 grid of 20-pixel cells 30 apart; ids are row * 10 + column.
  for (int32_t row = 0; row < 3; ++row)
    for (int32_t column = 0; column < 3; ++column)
      child(row * 3 + column, {column * 30, row * 30, 20, 20})->id = row * 10 + column;
  struct Case {
    int32_t from;
    void (GUIWidget::*move)();
    int32_t to;
  };
  const Case cases[] = {
      {11, &GUIWidget::focusUp, 1},    {11, &GUIWidget::focusDown, 21},
      {11, &GUIWidget::focusLeft, 10}, {11, &GUIWidget::focusRight, 12},
      {1, &GUIWidget::focusUp, 21},    {21, &GUIWidget::focusDown, 1},
      {10, &GUIWidget::focusLeft, 12}, {12, &GUIWidget::focusRight, 10},
  };
  for (const Case& c : cases) {
    // Activating the start cell focuses it in the parent before the move is tried.
    parent->findChildById(c.from, false)->activate(true);
    (parent.get()->*c.move)();
    EXPECT_EQ(focused(), c.to) << c.from;
  }
}

TEST_F(Focus, DirectionalMovesWithoutOverlapFallBack) {
  DPtr<GUIWidget> a = child(1, {0, 0, 20, 20});
  child(3, {0, 100, 20, 20});
  child(2, {100, 50, 20, 20});
  // Nothing above overlaps: the first in order.
  parent->findChildById(2, false)->activate(true);
  parent->focusUp();
  EXPECT_EQ(focused(), 1);
  // A nearer candidate that is farther across does not replace the current one.
  parent->focusDown();
  EXPECT_EQ(focused(), 3);
  // Without a focused child, down takes the highest order.
  a->activate(true);
  parent->setFocusedChild(nullptr);
  parent->focusDown();
  EXPECT_EQ(focused(), 3);
}

// Activating second, whose Face appearance uses the Focused flag, leaves the parent's focus
// pending. While it is pending, focusFirst does not set a focused child.
TEST_F(Focus, PendingFocusBlocksMoves) {
  child(1);
  DPtr<GUIWidget> second = child(2);
  parent->focusFirst();
  second->addAppearance(Part::Face, frameAnimation(), Flag::Focused, Flag::Focused | static_cast<int32_t>(0x80000000u));
  second->activate(true);
  EXPECT_TRUE(parent->focusPending);
  parent->focusFirst();
  EXPECT_EQ(parent->focusedChild, nullptr);
}

TEST_F(Focus, KeysWalkTheFocusedChainAtTheRepeatPeriod) {
  DPtr<EventLog> screen = new EventLog(1);
  DPtr<EventLog> button = new EventLog(2);
  button->focusOrder = 0;
  screen->addChild(button);
  screen->activate(true);
  button->activate(true);
  screen->events.clear();
  button->events.clear();
  ScreenCanvas::s_actionFlags.up = true;
  ScreenCanvas::s_actionFlags.fire = true;
  ScreenCanvas::s_actionFlags.anyKey = true;
  ScreenCanvas::s_keyCode = 65;
  // Both were made in this millisecond: the period has not passed.
  EXPECT_FALSE(screen->tick());
  // 201 ms is past the repeat period, so this tick reads the keys and passes Up, Fire and TypedKey
  // down the focused chain to the button.
  clock.advance(201);
  screen->tick();
  EXPECT_EQ(button->events, (std::vector<int32_t>{Event::Up, Event::Fire, Event::TypedKey}));
  // A key event stamps the time: the next read waits for the period again.
  button->events.clear();
  clock.advance(100);
  screen->tick();
  EXPECT_TRUE(button->events.empty());
  // An unfocused widget reads no keys and passes none down.
  screen->setFlag(Flag::Focused, false);
  clock.advance(500);
  EXPECT_FALSE(screen->tick());
  EXPECT_TRUE(button->events.empty());
}

// Each flag set alone sends exactly its one event. With all flags set, the events come in the
// table's order, and the TypedKey action carries the key code as its first payload int.
TEST_F(Focus, EachActionFlagSendsItsEventInTheTablesOrder) {
  DPtr<EventLog> widget = new EventLog(1);
  widget->activate(true);
  gamelib::ActionFlags& input = ScreenCanvas::s_actionFlags;
  struct Case {
    bool gamelib::ActionFlags::*flag;
    int32_t event;
  };
  const Case cases[] = {
      {&gamelib::ActionFlags::up, Event::Up},
      {&gamelib::ActionFlags::down, Event::Down},
      {&gamelib::ActionFlags::left, Event::Left},
      {&gamelib::ActionFlags::right, Event::Right},
      {&gamelib::ActionFlags::leftSoft, Event::LeftSoft},
      {&gamelib::ActionFlags::rightSoft, Event::RightSoft},
      {&gamelib::ActionFlags::fire, Event::Fire},
      {&gamelib::ActionFlags::anyKey, Event::TypedKey},
  };
  std::vector<int32_t> all;
  for (const Case& c : cases) {
    // Every flag is reset, so only this case's flag is set.
    input = {};
    input.*c.flag = true;
    widget->events.clear();
    widget->processKeys();
    EXPECT_EQ(widget->events, std::vector<int32_t>{c.event}) << c.event;
    all.push_back(c.event);
  }
  // All at once: one event each, in the table's order, the typed key with its code.
  for (const Case& c : cases) input.*c.flag = true;
  ScreenCanvas::s_keyCode = 0x1234;
  // The bound action is queued when TypedKey fires, so its payload can be read back after
  // processKeys.
  DPtr<GUIAction> typed = widget->bindAction(Event::TypedKey, 0, 0, nullptr, nullptr);
  widget->events.clear();
  widget->processKeys();
  EXPECT_EQ(widget->events, all);
  DPtr<GUIAction> queued = engine->nextAction();
  ASSERT_TRUE(queued);
  int32_t code = 0;
  EXPECT_TRUE(queued->payloadInt(0, code));
  EXPECT_EQ(code, 0x1234);
}

// With keysBeforeChildren, the screen's consuming Fire action takes the key and the button gets
// none. Without it, the button takes the key first. Once the screen's action is removed, the key
// reaches the button in both cases, giving 1 or 2 in all.
TEST_F(Focus, KeysBeforeChildrenLetsTheParentTakeAKeyFirst) {
  auto consume = [](DPtr<GUIAction>) { return 1; };
  for (const bool parentFirst : {false, true}) {
    DPtr<EventLog> screen = new EventLog(1);
    DPtr<EventLog> button = new EventLog(2);
    screen->addChild(button);
    screen->keysBeforeChildren = parentFirst;
    screen->activate(true);
    button->activate(true);
    screen->bindAction(Event::Fire, 0, 0, nullptr, consume);
    button->bindAction(Event::Fire, 0, 0, nullptr, consume);
    ScreenCanvas::s_actionFlags = {};
    ScreenCanvas::s_actionFlags.fire = true;
    // Each tick follows a wait past the repeat period, so the keys are read on it.
    clock.advance(201);
    EXPECT_TRUE(screen->tick());
    EXPECT_EQ(screen->count(Event::Fire), parentFirst ? 1 : 0) << parentFirst;
    EXPECT_EQ(button->count(Event::Fire), parentFirst ? 0 : 1) << parentFirst;
    // A key the parent does not take still reaches the child after it.
    screen->setAction(Event::Fire, nullptr);
    clock.advance(201);
    EXPECT_TRUE(screen->tick());
    EXPECT_EQ(button->count(Event::Fire), parentFirst ? 1 : 2) << parentFirst;
    // Each pass disposes of its screen before the next pass builds a new one.
    screen->removeAndDispose();
  }
}

}  // namespace
}  // namespace tqm::guilib::testing
