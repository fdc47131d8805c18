// Key processing down the focused chain and focus moves among a widget's children.
#include <cstdlib>

#include "gamelib/ScreenCanvas.h"
#include "guilib/GUIEngine.h"
#include "guilib/GUIPayload.h"
#include "guilib/GUIWidget.h"
#include "win/lang/DSystem.h"

namespace tqm::guilib {

using gamelib::ScreenCanvas;

bool GUIWidget::processKeys() {
  const gamelib::ActionFlags& input = ScreenCanvas::s_actionFlags;
  const std::pair<bool, int32_t> keys[] = {
      {input.up, Event::Up},           {input.down, Event::Down},
      {input.left, Event::Left},       {input.right, Event::Right},
      {input.leftSoft, Event::LeftSoft}, {input.rightSoft, Event::RightSoft},
      {input.fire, Event::Fire},       {input.anyKey, Event::TypedKey},
  };
  bool result = false;
  for (const auto& [set, event] : keys) {
    if (!set) continue;
    if (event == Event::TypedKey) {
      const auto code = packInts({ScreenCanvas::s_keyCode});
      result |= handleEvent(event, false, code.data(), static_cast<int32_t>(code.size()));
    } else {
      result |= handleEvent(event, false, nullptr, 0);
    }
    lastKeyTime = lang::DSystem::currentTimeMillis(0);
  }
  return result;
}

bool GUIWidget::tick() {
  DPtr<GUIWidget> self = this;
  if (disposed || !(flags & Flag::Focused)) return false;
  if (!keysBeforeChildren && tickChildren()) return true;
  if (lastKeyTime + keyRepeatPeriod < lang::DSystem::currentTimeMillis(0) && processKeys())
    return true;
  if (keysBeforeChildren) return tickChildren();
  return false;
}

bool GUIWidget::tickChildren() {
  for (int32_t number = 0; number < 3; ++number)
    for (const DPtr<GUIWidget>& child : childrenOf(number))
      if (child->tick()) return true;
  return false;
}

void GUIWidget::activate(bool on) {
  if (layer == 0) setFlag(Flag::Focused, on);
}

bool GUIWidget::qualifiesForFocus(const GUIWidget& child) const {
  return child.layer == 0 && (child.flags & Flag::Visible) &&
         ((child.flags & Flag::Enabled) || child.focusableWhenDisabled) && child.focusOrder != -1;
}

void GUIWidget::focusFirst() {
  if (focusPending) return;
  DPtr<GUIWidget> best;
  for (const DPtr<GUIWidget>& child : childrenOf(0)) {
    if (!qualifiesForFocus(*child)) continue;
    if (!best || child->focusOrder < best->focusOrder) best = child;
    if (best->focusOrder == 0) break;
  }
  if (best) best->setFlag(Flag::Focused, true);
}

void GUIWidget::focusLast() {
  if (focusPending) return;
  DPtr<GUIWidget> best;
  for (const DPtr<GUIWidget>& child : childrenOf(0)) {
    if (!qualifiesForFocus(*child)) continue;
    if (!best || child->focusOrder > best->focusOrder) best = child;
  }
  if (best) best->setFlag(Flag::Focused, true);
}

void GUIWidget::focusByOrder(bool forward) {
  if (focusPending) return;
  if (!focusedChild) {
    forward ? focusFirst() : focusLast();
    return;
  }
  const int32_t order = focusedChild->focusOrder;
  DPtr<GUIWidget> best;
  for (const DPtr<GUIWidget>& child : childrenOf(0)) {
    if (!qualifiesForFocus(*child)) continue;
    const int32_t o = child->focusOrder;
    if (forward ? o <= order : o >= order) continue;
    if (!best || (forward ? o < best->focusOrder : o > best->focusOrder)) best = child;
    if (best->focusOrder == (forward ? order + 1 : order - 1)) break;
  }
  if (!best) {
    forward ? focusFirst() : focusLast();
    return;
  }
  best->setFlag(Flag::Focused, true);
}

void GUIWidget::focusNext() { focusByOrder(true); }

void GUIWidget::focusPrevious() { focusByOrder(false); }

namespace {

struct Candidate {
  DPtr<GUIWidget> widget;
  int32_t position = 0;
  int32_t distance = 0;
};

// Offers a child to one kind of candidate; `better` tells whether a position is at least as
// good as another by the kind's preference.
template <class Better>
void offer(Candidate& candidate, const DPtr<GUIWidget>& child, int32_t position,
           int32_t distance, bool overlaps, Better better) {
  if (!candidate.widget) {
    if (overlaps) candidate = {child, position, distance};
    return;
  }
  if (better(position, candidate.position) && distance <= candidate.distance)
    candidate = {child, position, distance};
}

}  // namespace

void GUIWidget::focusAlongAxis(bool vertical, bool towardsStart) {
  if (focusPending) return;
  // Up and left fall back to the first child, down and right to the last.
  auto fallBack = [&] { towardsStart ? focusFirst() : focusLast(); };
  if (!focusedChild) {
    fallBack();
    return;
  }
  const GUIRect f = focusedChild->getBounds();
  const int32_t fp = vertical ? f.y : f.x;
  Candidate primary, wrap;
  for (const DPtr<GUIWidget>& child : childrenOf(0)) {
    if (!qualifiesForFocus(*child)) continue;
    const GUIRect c = child->getBounds();
    const int32_t cp = vertical ? c.y : c.x;
    if (cp == fp) continue;
    const bool overlaps = vertical ? GUIEngine::overlapsX(f, c) : GUIEngine::overlapsY(f, c);
    const int32_t distance = vertical ? std::abs(f.x - c.x) : std::abs(f.y - c.y);
    // Moving towards the start prefers the largest position on either side (the nearest one
    // before, the farthest one after); moving towards the end the smallest.
    auto better = [towardsStart](int32_t a, int32_t b) { return towardsStart ? a >= b : a <= b; };
    const bool onPrimarySide = towardsStart ? cp < fp : cp > fp;
    offer(onPrimarySide ? primary : wrap, child, cp, distance, overlaps, better);
  }
  DPtr<GUIWidget> chosen = primary.widget ? primary.widget : wrap.widget;
  if (!chosen) {
    fallBack();
    return;
  }
  if (chosen->layer == 0) chosen->setFlag(Flag::Focused, true);
}

void GUIWidget::focusUp() { focusAlongAxis(true, true); }

void GUIWidget::focusDown() { focusAlongAxis(true, false); }

void GUIWidget::focusLeft() { focusAlongAxis(false, true); }

void GUIWidget::focusRight() { focusAlongAxis(false, false); }

}  // namespace tqm::guilib
