// The screen stack, the pen state machine and the painting of the stack.
#include <cstdlib>

#include "gamelib/ScreenCanvas.h"
#include "guilib/GUIEngine.h"
#include "guilib/GUIPayload.h"
#include "guilib/GUIWidget.h"
#include "win/GameEngine.h"

namespace tqm::guilib {

using gamelib::ScreenCanvas;

// The last element of the vector is the top screen; null when the stack is empty.
DPtr<GUIWidget> GUIEngine::topScreen() const {
  if (screens->size() == 0) return nullptr;
  return static_cast<GUIWidget*>(screens->elementAt(screens->size() - 1));
}

// The press and drag targets are read into locals and nulled before setFlag runs, so any code
// reached from setFlag already sees no target. Pressed and Dragged are cleared on both former
// targets, and the drag state machine goes back to Idle.
void GUIEngine::cancelGesture() {
  DPtr<GUIWidget> pressed = pressTarget;
  DPtr<GUIWidget> dragged = dragTarget;
  pressTarget = nullptr;
  dragTarget = nullptr;
  if (pressed) pressed->setFlag(Flag::Pressed | Flag::Dragged, false);
  if (dragged) dragged->setFlag(Flag::Pressed | Flag::Dragged, false);
  // penWasDown stays: a pen still down is not a new press on the next screen.
  dragState = DragState::Idle;
}

// A null widget is ignored. Pending actions are cleared and any press or drag is cancelled before
// the widget goes on the stack, so a gesture begun on the old top never finishes on the new one.
// The widget then gets ScreenShown and is activated.
void GUIEngine::pushScreen(DPtr<GUIWidget> widget) {
  if (!widget) return;
  ScreenCanvas::clearActions();
  cancelGesture();
  screens->addElement(widget);
  widget->handleEvent(Event::ScreenShown, true, nullptr, 0);
  widget->activate(true);
}

// ScreenRemoved is sent before the search. When the screen is not in the stack, only the event
// happens.
void GUIEngine::removeFromStack(const DPtr<GUIWidget>& screen) {
  screen->handleEvent(Event::ScreenRemoved, true, nullptr, 0);
  // By index from the top: the same screen may stand lower in the stack as well.
  for (int32_t i = screens->size() - 1; i >= 0; --i) {
    if (screens->elementAt(i) == screen.get()) {
      screens->removeElementAt(i);
      return;
    }
  }
}

// Does nothing on an empty stack. Otherwise it resets actions and the gesture the same way
// pushScreen does, then removes the top.
void GUIEngine::popScreen() {
  DPtr<GUIWidget> top = topScreen();
  if (!top) return;
  ScreenCanvas::clearActions();
  cancelGesture();
  removeFromStack(top);
}

// Each screen, top first, gets ScreenRemoved as it leaves. Actions and the gesture are reset once,
// after the stack is empty.
void GUIEngine::popAllScreens() {
  while (DPtr<GUIWidget> top = topScreen()) removeFromStack(top);
  ScreenCanvas::clearActions();
  cancelGesture();
}

void GUIEngine::removeScreen(DPtr<GUIWidget> widget) {
  if (!widget) return;
  // Compared by pointer with the current top. A match goes through popScreen, so actions and the
  // gesture are reset as well.
  if (widget == topScreen()) {
    popScreen();
    return;
  }
  // A screen below the top is taken out of its parent widget; one without a parent stays.
  if (DPtr<GUIWidget> parent = widget->getParent()) {
    widget->handleEvent(Event::ScreenRemoved, true, nullptr, 0);
    parent->removeChild(widget);
  }
}

void GUIEngine::update() {
  DPtr<GUIWidget> top = topScreen();
  if (!top) return;
  gamelib::ActionFlags& input = ScreenCanvas::s_actionFlags;
  const bool down = input.pointerPressed;
  const bool dragged = input.pointerDragged;
  // Edges come from this frame's pointer state against last frame's. For pointer states 0,1,1,0
  // over four frames: frame 2 is pressed and held, frame 3 is held, and frame 4 is held and
  // released. penHeld therefore stays true on the release frame.
  penPressed = !penWasDown && down;
  penHeld = penWasDown || down;
  penReleased = penWasDown && !down;

  // A reported drag only makes a candidate; its reference is where the pointer was last frame.
  if (dragState == DragState::Idle && dragged) {
    dragRefX = ScreenCanvas::s_pointerPrevX;
    dragRefY = ScreenCanvas::s_pointerPrevY;
    dragState = DragState::Candidate;
  }
  if (dragState == DragState::Candidate) {
    if (!dragged) {
      dragState = DragState::Idle;
    } else if (std::abs(dragRefX - ScreenCanvas::s_pointerX) >= dragThreshold ||
               std::abs(dragRefY - ScreenCanvas::s_pointerY) >= dragThreshold) {
      dragState = DragState::Started;
    }
  } else if (dragState == DragState::Dragging && !dragged) {
    dragState = DragState::Ended;
  }

  // The top screen updates with this frame's pen edges and drag state already set.
  top->update(getScreenRect(), 0, 0);
  // A started drag on a widget that is not draggable is dropped, so the press path below handles
  // the frame instead.
  if (dragState == DragState::Started && dragTarget && !dragTarget->draggable)
    dragState = DragState::Idle;
  if (top->tick()) host::GameEngine::requestStep();
  // anyKey is cleared once the screen has seen it, so a key counts for a single frame.
  input.anyKey = false;

  const bool dragging = dragState == DragState::Started || dragState == DragState::Dragging ||
                        dragState == DragState::Ended;
  // A drag with a target takes the frame; press handling runs only otherwise.
  if (dragging && dragTarget) {
    runDrag();
  } else if (pressTarget) {
    runPress(down);
  }

  // penWasDown is updated only after the handlers ran, so they saw this frame's edges.
  penWasDown = down;
  // Started lasts one frame. While the drag goes on, the reference follows the pointer, so each
  // Drag event carries last frame's position next to this frame's.
  if (dragState == DragState::Started || dragState == DragState::Dragging) {
    dragState = DragState::Dragging;
    dragRefX = ScreenCanvas::s_pointerX;
    dragRefY = ScreenCanvas::s_pointerY;
  } else if (dragState == DragState::Ended) {
    // Ended becomes Idle only after runDrag has sent the final Drag event.
    dragState = DragState::Idle;
  }
}

// Points are sent relative to the target's screen origin. With the target at (40,20), the pointer
// at (55,30) and the reference at (50,28), the Drag payload is 10,8,15,10, reference first. On
// Started the press target is cleared; it keeps Pressed only if it is the drag target and
// pressFollowsDrag is set. On Ended both flags are cleared and the drag target is dropped.
void GUIEngine::runDrag() {
  DPtr<GUIWidget> target = dragTarget;
  const GUIPoint at = target->toScreenPoint({0, 0});
  const int32_t px = ScreenCanvas::s_pointerX - at.x, py = ScreenCanvas::s_pointerY - at.y;
  const int32_t rx = dragRefX - at.x, ry = dragRefY - at.y;
  if (dragState == DragState::Started) {
    if (pressTarget) {
      const bool same = pressTarget == target || pressTarget->equals(target.get());
      if (!same || !pressTarget->pressFollowsDrag) pressTarget->setFlag(Flag::Pressed, false);
    }
    pressTarget = nullptr;
    if (target->pressFollowsDrag) target->setFlag(Flag::Pressed, true);
    target->setFlag(Flag::Dragged, true);
  }
  if (target->pressFollowsDrag) {
    const auto point = packInts({px, py});
    target->handleEvent(Event::PenHeld, false, point.data(), static_cast<int32_t>(point.size()));
  }
  const auto drag = packInts({rx, ry, px, py});
  target->handleEvent(Event::Drag, false, drag.data(), static_cast<int32_t>(drag.size()));
  if (dragState == DragState::Ended) {
    if (target->pressFollowsDrag) target->setFlag(Flag::Pressed, false);
    target->setFlag(Flag::Dragged, false);
    dragTarget = nullptr;
  }
}

// On a press edge the target gets Pressed, and while the pen is held it gets PenHeld with the
// pointer relative to its origin. Because penHeld includes the release frame, PenHeld comes before
// PenReleased. When the pen is neither held nor down, a release is forced so the press still ends.
void GUIEngine::runPress(bool pointerDown) {
  DPtr<GUIWidget> target = pressTarget;
  const GUIPoint at = target->toScreenPoint({0, 0});
  const auto point =
      packInts({ScreenCanvas::s_pointerX - at.x, ScreenCanvas::s_pointerY - at.y});
  const int32_t length = static_cast<int32_t>(point.size());
  if (penPressed) target->setFlag(Flag::Pressed, true);
  if (penHeld) {
    target->handleEvent(Event::PenHeld, false, point.data(), length);
  } else if (!pointerDown) {
    penReleased = true;
  }
  if (penReleased) {
    target->handleEvent(Event::PenReleased, false, point.data(), length);
    target->setFlag(Flag::Pressed, false);
    pressTarget = nullptr;
  }
}

// topOnly paints just the top screen. Otherwise painting starts at the highest screen whose bounds
// equal the screen rectangle, or at 0 if none does, and goes upward. Each screen paints, then
// paints its overlay.
void GUIEngine::paint(bool topOnly) {
  if (screens->size() == 0) return;
  const GUIRect screen = getScreenRect();
  int32_t start = screens->size() - 1;
  if (!topOnly) {
    start = 0;
    for (int32_t i = screens->size() - 1; i >= 0; --i) {
      if (static_cast<GUIWidget*>(screens->elementAt(i))->getBounds() == screen) {
        start = i;
        break;
      }
    }
  }
  for (int32_t i = start; i < screens->size(); ++i) {
    DPtr<GUIWidget> widget = static_cast<GUIWidget*>(screens->elementAt(i));
    widget->paint(ScreenCanvas::s_graphics, 0, 0);
    widget->paintOverlay(ScreenCanvas::s_graphics, 0, 0);
  }
  // A pending step request is consumed here, after painting.
  if (stepRequested) {
    stepRequested = false;
    host::GameEngine::requestStep();
  }
}

}  // namespace tqm::guilib
