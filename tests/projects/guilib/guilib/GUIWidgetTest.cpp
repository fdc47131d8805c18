#include "guilib/GUIWidget.h"

#include <gtest/gtest.h>

#include "common/lang/DExceptionBase.h"
#include "guilib/GUIWidgetAnimation.h"
#include "projects/guilib/guilib/ToolkitFixture.h"
#include "support/Thrown.h"

namespace tqm::guilib::testing {
namespace {

namespace Code = lang::DExceptionCode;

using WidgetTree = ToolkitTest;

TEST_F(WidgetTree, RefusesToAddItselfOrAnAncestor) {
  DPtr<GUIWidget> root = new GUIWidget(1);
  DPtr<GUIWidget> child = root->addChild(new GUIWidget(2));
  DPtr<GUIWidget> grandchild = child->addChild(new GUIWidget(3));
  for (const DPtr<GUIWidget>& wrong : {root, child, grandchild})
    EXPECT_EQ(thrownBy([&] { grandchild->addChild(wrong); }).code, Code::IllegalArgument);
  EXPECT_EQ(thrownBy([&] { child->addChild(root); }).code, Code::IllegalArgument);
  // The tree is unchanged and still ends.
  EXPECT_EQ(grandchild->getParent(), child);
  EXPECT_EQ(root->findChildById(3, true), grandchild);
  EXPECT_EQ(root->findChildById(99, true), nullptr);
}

TEST_F(WidgetTree, AddRemoveAndDisposeTable) {
  DPtr<GUIWidget> a = new GUIWidget(1);
  DPtr<GUIWidget> b = new GUIWidget(2);
  // A null child is a new container already attached.
  DPtr<GUIWidget> box = a->addChild(nullptr);
  EXPECT_EQ(box->id, -1);
  EXPECT_EQ(box->getParent(), a);
  // Adding to another parent moves it.
  b->addChild(box);
  EXPECT_EQ(a->getChildren(0)->size(), 0);
  EXPECT_EQ(b->getChildren(0)->size(), 1);
  // Layers follow the child's layer; setLayer moves it.
  DPtr<GUIWidget> decoration = new GUIWidget(5);
  decoration->layer = 1;
  b->addChild(decoration);
  EXPECT_EQ(b->getChildren(1)->size(), 1);
  decoration->setLayer(2);
  EXPECT_EQ(b->getChildren(1)->size(), 0);
  EXPECT_EQ(b->getChildren(2)->size(), 1);
  // Only direct children without recursion.
  box->addChild(new GUIWidget(7));
  EXPECT_EQ(b->findChildById(7, false), nullptr);
  EXPECT_NE(b->findChildById(7, true), nullptr);
  // dispose leaves the children alive but unlinked; removeAndDispose takes the subtree.
  const int32_t registered = engine->widgets->size();
  b->dispose();
  EXPECT_EQ(box->getParent(), nullptr);
  EXPECT_EQ(decoration->getParent(), nullptr);
  EXPECT_EQ(engine->widgets->size(), registered - 1);
  a->addChild(box);
  box->removeAndDispose();
  EXPECT_EQ(a->getChildren(0)->size(), 0);
  EXPECT_EQ(engine->widgets->size(), registered - 3);
  // A disposed widget's flags and appearance still work with its tables gone.
  b->setFlag(Flag::Pressed, true);
  EXPECT_TRUE(b->hasFlags(Flag::Pressed));
  EXPECT_EQ(b->getAppearancePart(Part::Face), nullptr);
  EXPECT_EQ(thrownBy([&] { b->getChildren(3); }).code, Code::IndexOutOfBounds);
}

TEST_F(WidgetTree, RegistryListsAWidgetOnce) {
  DPtr<GUIWidget> w = new GUIWidget(1);
  const int32_t count = engine->widgets->size();
  engine->registerWidget(w);
  EXPECT_EQ(engine->widgets->size(), count);
}

TEST_F(WidgetTree, BoundsChangesAndTheirEvents) {
  DPtr<EventLog> w = new EventLog(1);
  w->setBounds(0, 0, 100, 50);
  w->events.clear();
  w->setBounds(0, 0, 100, 50);
  EXPECT_TRUE(w->events.empty());
  w->setPosition(5, 6);
  EXPECT_TRUE(w->hasFlags(Flag::Moved));
  EXPECT_EQ(w->count(Event::BoundsChanged), 1);
  w->update(GUIEngine::getScreenRect(), 0, 0);
  EXPECT_FALSE(w->hasFlags(Flag::Moved));
  // The client area grows with the bounds but never past their edge.
  w->setClientRect(10, 0, 80, 50, false);
  w->setSize(110, 50);
  EXPECT_EQ(w->clientWidth, 90);
  w->setClientRect(10, 0, 500, 50, false);
  EXPECT_EQ(w->clientWidth, 100);
  w->setSize(130, 50);
  EXPECT_EQ(w->clientWidth, 120);
  // Keeping the margins widens the bounds and reports it.
  w->events.clear();
  w->setClientRect(10, 0, 130, 50, true);
  EXPECT_EQ(w->width, 140);
  EXPECT_EQ(w->count(Event::BoundsChanged), 1);
}

TEST_F(WidgetTree, PlacementByAnchors) {
  DPtr<GUIWidget> parent = new GUIWidget(1);
  parent->setBounds(0, 0, 101, 51);
  parent->setClientRect(10, 20, 81, 31, false);
  parent->scrollX = 3;
  parent->scrollY = 4;
  struct Case {
    int32_t parentAnchor, anchor, layer;
    bool withScroll;
    GUIPoint expected;
  };
  const Case cases[] = {
      {0, 0, 0, true, {10 + 2 - 3, 20 + 1 - 4}},
      {0, 0, 0, false, {12, 21}},
      // Centred on the client area, halves dropping the remainder.
      {2 | 8, 2 | 8, 0, false, {10 + 2 + 40 - 5, 20 + 1 + 15 - 2}},
      {1 | 4, 1 | 4, 0, false, {10 + 2 + 81 - 11, 20 + 1 + 31 - 5}},
      // Decorations sit on the bounds, unscrolled.
      {1 | 4, 1 | 4, 1, true, {2 + 101 - 11, 1 + 51 - 5}},
  };
  for (const Case& c : cases) {
    DPtr<GUIWidget> child = new GUIWidget(2);
    child->layer = c.layer;
    parent->addChild(child);
    child->setBounds(2, 1, 11, 5);
    child->parentAnchor = c.parentAnchor;
    child->anchor = c.anchor;
    EXPECT_EQ(child->placeInParent({0, 0}, c.withScroll), c.expected)
        << c.parentAnchor << "/" << c.anchor << "/" << c.layer;
    child->removeAndDispose();
  }
}

TEST_F(WidgetTree, FocusGatedEventsAndBroadcast) {
  DPtr<EventLog> parent = new EventLog(1);
  DPtr<EventLog> child = new EventLog(2);
  parent->addChild(child);
  child->setFlag(Flag::Focused, true);
  parent->flags &= ~Flag::Focused;
  parent->requestedFlags = parent->flags;
  child->events.clear();
  for (int32_t event : {1, 2, 3, 8, 9, 10, 11})
    EXPECT_FALSE(parent->handleEvent(event, true, nullptr, 0)) << event;
  EXPECT_TRUE(child->events.empty());
  parent->bindAction(Event::TypedKey, 0, 0, nullptr, nullptr);
  EXPECT_TRUE(parent->handleEvent(Event::TypedKey, true, nullptr, 0));
  EXPECT_EQ(child->count(Event::TypedKey), 1);
  EXPECT_EQ(engine->actions->size(), 1);
}

TEST_F(WidgetTree, ScreenShownQueuesARefreshAndTheBoundAction) {
  DPtr<GUIWidget> w = new GUIWidget(1);
  EXPECT_FALSE(w->handleEvent(Event::ScreenShown, false, nullptr, 0));
  ASSERT_EQ(engine->actions->size(), 1);
  EXPECT_EQ(static_cast<GUIAction*>(engine->actions->elementAt(0))->kind, 5);
  w->bindAction(Event::ScreenShown, 1, 99, nullptr, nullptr);
  EXPECT_TRUE(w->handleEvent(Event::ScreenShown, false, nullptr, 0));
  EXPECT_EQ(engine->actions->size(), 3);
}

TEST_F(WidgetTree, TriggerFlagSendsBothEventsAndEndsClear) {
  DPtr<EventLog> w = new EventLog(1);
  w->setFlag(Flag::Trigger, true);
  EXPECT_EQ(w->events, (std::vector<int32_t>{Event::FlagSet + 3, Event::FlagCleared + 3}));
  EXPECT_FALSE(w->hasFlags(Flag::Trigger));
}

TEST_F(WidgetTree, AppearanceScoring) {
  DPtr<GUIWidget> w = new GUIWidget(1);
  DPtr<GUIAnimation> plain = new GUIAnimation(1, -1);
  DPtr<GUIAnimation> focused = new GUIAnimation(2, -1);
  DPtr<GUIAnimation> alsoFocused = new GUIAnimation(3, -1);
  DPtr<GUIAnimation> anyState = new GUIAnimation(4, -1);
  w->addAppearance(Part::Face, plain, 0, Flag::Focused);
  w->addAppearance(Part::Face, focused, Flag::Focused, Flag::Focused);
  w->addAppearance(Part::Face, alsoFocused, Flag::Focused | 0x100, Flag::Focused | 0x100);
  w->addAppearance(Part::Fill, anyState, 0, 0);
  w->buildAppearanceSet(false);
  EXPECT_EQ(w->getAppearancePart(Part::Face), plain);
  // A mask of 0 still serves when it is the part's only entry.
  EXPECT_EQ(w->getAppearancePart(Part::Fill), anyState);
  w->setFlag(Flag::Focused, true);
  // Equal scores: the earlier entry wins.
  EXPECT_EQ(w->getAppearancePart(Part::Face), focused);
  // Replacing an entry of the same state and mask, and removing one.
  w->addAppearance(Part::Face, nullptr, Flag::Focused, Flag::Focused);
  w->buildAppearanceSet(false);
  EXPECT_EQ(w->getAppearancePart(Part::Face).get(), alsoFocused.get());
}

TEST_F(WidgetTree, TransitionsHoldTheStateUntilTheyFinish) {
  DPtr<EventLog> w = new EventLog(1);
  DPtr<GUIAnimation> frames = frameAnimation();
  // A transition entry that scores 0 is never used.
  w->addAppearance(Part::Face, new GUIAnimation(1, -1), 0, Flag::Pressed | GUIWidgetAnimation::kTransition);
  w->setFlag(Flag::Pressed, true);
  EXPECT_TRUE(w->hasFlags(Flag::Pressed));
  w->addAppearance(Part::Face, frames, Flag::Dragged, Flag::Dragged | GUIWidgetAnimation::kTransition);
  w->events.clear();
  w->setFlag(Flag::Dragged, true);
  EXPECT_FALSE(w->hasFlags(Flag::Dragged));
  EXPECT_TRUE(w->events.empty());
  // The frame step runs once per paint; its end applies the state.
  w->setBounds(0, 0, 10, 10);
  frames->draw(graphics, 0, 0);
  w->paint(graphics, 0, 0);
  EXPECT_TRUE(w->hasFlags(Flag::Dragged));
  EXPECT_EQ(w->count(Event::FlagSet + 4), 1);
  // Applying rewinds the transition.
  EXPECT_FALSE(frames->finished);
}

}  // namespace
}  // namespace tqm::guilib::testing
