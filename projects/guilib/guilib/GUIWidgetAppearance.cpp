// State changes: the appearance set chosen for the flags, transitions, flag events and the
// focus handed up the tree.
#include "common/lang/DInteger.h"
#include "guilib/GUIAnimation.h"
#include "guilib/GUIWidget.h"
#include "guilib/GUIWidgetAnimation.h"

namespace tqm::guilib {

using lang::DInteger;

void GUIWidget::setFlag(int32_t mask, bool on) {
  DPtr<GUIWidget> self = this;
  const int32_t wanted = on ? mask : 0;
  if ((requestedFlags & mask) == wanted) return;
  if (on && (mask & Flag::Focused)) {
    if (!canFocus()) return;
    if (DPtr<GUIWidget> owner = parent) {
      DPtr<GUIWidget> other = owner->focusedChild;
      if (other && other != self) {
        if (other->layer == 0) other->setFlag(Flag::Focused, false);
        owner->setFocusedChild(nullptr);
        owner->focusPending = true;
      }
    }
  }
  requestedFlags = on ? requestedFlags | mask : requestedFlags & ~mask;
  if (buildAppearanceSet(true) == 0) applyState();
}

void GUIWidget::addAppearance(int32_t part, DPtr<GUIAnimation> animation, int32_t state,
                              int32_t mask) {
  if (!appearances) appearances = new DHashtable(11, 75);
  DPtr<DVector> entries = static_cast<DVector*>(appearances->get(part));
  if (!entries) {
    entries = new DVector();
    appearances->put(new DInteger(part), entries);
  }
  for (int32_t i = 0; i < entries->size(); ++i) {
    auto* entry = static_cast<GUIWidgetAnimation*>(entries->elementAt(i));
    if (entry->state == state && entry->mask == mask) {
      entries->removeElementAt(i);
      break;
    }
  }
  if (animation) entries->addElement(new GUIWidgetAnimation(state, mask, animation));
}

int32_t GUIWidget::buildAppearanceSet(bool transition) {
  DPtr<DHashtable>& set = transition ? transitionAppearance : appearance;
  if (set) set->clear();
  // A disposed widget has no tables left.
  if (!appearances) return 0;
  const int32_t against = transition ? requestedFlags : flags;
  const int32_t changing = requestedFlags ^ flags;
  int32_t count = 0;
  for (int32_t i = 0; i < appearances->size(); ++i) {
    const auto* key = static_cast<DInteger*>(appearances->keyAt(i));
    const auto* entries = static_cast<DVector*>(appearances->valueAt(i));
    GUIWidgetAnimation* best = nullptr;
    int32_t bestScore = 0;
    for (int32_t j = 0; j < entries->size(); ++j) {
      auto* entry = static_cast<GUIWidgetAnimation*>(entries->elementAt(j));
      if (((entry->mask & GUIWidgetAnimation::kTransition) != 0) != transition) continue;
      int32_t bits = entry->mask & ~GUIWidgetAnimation::kTransition & ~(entry->state ^ against);
      if (transition) bits &= changing;
      const int32_t score = bitCount(bits);
      if (!best || score > bestScore) {
        best = entry;
        bestScore = score;
      }
    }
    if (!best || (transition && bestScore <= 0)) continue;
    if (!set) set = new DHashtable(11, 75);
    set->put(key->intValue(), best->animation);
    ++count;
  }
  return count;
}

void GUIWidget::applyState() {
  DPtr<GUIWidget> self = this;
  if (transitionAppearance) {
    for (int32_t i = 0; i < transitionAppearance->size(); ++i) {
      auto* animation = static_cast<GUIAnimation*>(transitionAppearance->valueAt(i));
      animation->setFrame(0);
      animation->setFinished(false);
    }
  }
  previousFlags = flags;
  flags = requestedFlags;
  buildAppearanceSet(false);
  const auto changed = static_cast<uint32_t>(previousFlags ^ flags);
  for (int32_t bit = 0; bit < 32; ++bit) {
    const uint32_t value = 1u << bit;
    if (!(changed & value)) continue;
    const bool set = (static_cast<uint32_t>(flags) & value) != 0;
    handleEvent((set ? Event::FlagSet : Event::FlagCleared) + bit, false, nullptr, 0);
  }
  const bool gained = (changed & Flag::Focused) && (flags & Flag::Focused);
  const bool lost = (changed & Flag::Focused) && !(flags & Flag::Focused);
  if (gained && parent) {
    DPtr<GUIWidget> owner = parent;
    DPtr<GUIWidget> other = owner->focusedChild;
    if (other && other != self && other->layer == 0) other->setFlag(Flag::Focused, false);
    if (!(owner->flags & Flag::Focused) && owner->layer == 0) owner->setFlag(Flag::Focused, true);
    owner->setFocusedChild(self);
  }
  if (lost && parent && parent->focusedChild == self) parent->setFocusedChild(nullptr);
  if ((changed & Flag::Trigger) && (flags & Flag::Trigger)) setFlag(Flag::Trigger, false);
}

void GUIWidget::stepTransition() {
  if (flags == requestedFlags) return;
  if (transitionAppearance) {
    for (int32_t i = 0; i < transitionAppearance->size(); ++i) {
      const auto* animation = static_cast<GUIAnimation*>(transitionAppearance->valueAt(i));
      // A looping animation never finishes; waiting for it would freeze the state.
      if (!animation->isFinished() && !animation->loop) return;
    }
  }
  applyState();
}

void GUIWidget::setFocusedChild(DPtr<GUIWidget> child) {
  focusedChild = child;
  focusPending = false;
  if (child) scrollIntoView(child);
}

void GUIWidget::scrollIntoView(DPtr<GUIWidget> child) {
  if (!child || child->parent.get() != this) return;
  const GUIRect area{clientX + marginLeft, clientY + marginTop,
                     clientWidth - marginLeft - marginRight,
                     clientHeight - marginTop - marginBottom};
  const GUIPoint shown = child->placeInParent({0, 0}, true);
  const bool inside = shown.x >= area.x && shown.y >= area.y &&
                      shown.x + child->width <= area.x + area.width &&
                      shown.y + child->height <= area.y + area.height;
  if (inside) return;
  // Scroll positions count in unscrolled coordinates.
  const GUIPoint at = child->placeInParent({0, 0}, false);
  targetScrollX = clampScrollX(at.x + (child->width >> 1) - (clientWidth >> 1));
  targetScrollY = clampScrollY(at.y + (child->height >> 1) - (clientHeight >> 1));
}

}  // namespace tqm::guilib
