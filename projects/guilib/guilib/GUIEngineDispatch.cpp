// The action queue and what each action kind does.
#include <algorithm>

#include "common/lang/DStringBuffer.h"
#include "gamelib/SoundManager.h"
#include "guilib/GUIEngine.h"
#include "guilib/GUIPayload.h"
#include "guilib/GUIWidget.h"
#include "win/microedition/midlet/DMIDlet.h"

namespace tqm::guilib {

using microedition::midlet::DMIDlet;

namespace ActionKind {
// Kinds 9 to 24 have no names here; dispatchToSource handles them by number.
inline constexpr int32_t SendToSource = 1;
inline constexpr int32_t SendToTop = 2;
inline constexpr int32_t Push = 3;
inline constexpr int32_t Pop = 4;
inline constexpr int32_t Refresh = 5;
inline constexpr int32_t AddToTop = 6;
inline constexpr int32_t Remove = 7;
inline constexpr int32_t ActivateById = 8;
inline constexpr int32_t ThumbFollows = 25;
inline constexpr int32_t TrackPage = 27;
inline constexpr int32_t ThumbDrag = 29;
inline constexpr int32_t SoundVolume = 31;
inline constexpr int32_t MusicVolume = 32;
inline constexpr int32_t TypeCharacter = 33;
inline constexpr int32_t OpenAddress = 34;
inline constexpr int32_t Exit = 35;
inline constexpr int32_t DragScroll = 36;
}  // namespace ActionKind

DPtr<GUIAction> GUIEngine::nextAction() {
  // Actions leave the queue in posting order. Any action that prepare reports as consumed is
  // dropped and the next one is tried, so null means the queue has run dry.
  while (actions->size() > 0) {
    DPtr<GUIAction> action = static_cast<GUIAction*>(actions->elementAt(0));
    actions->removeElementAt(0);
    if (action->prepare() == 0) return action;
  }
  return nullptr;
}

void GUIEngine::dispatch(DPtr<GUIAction> action) {
  if (!action) return;
  const DPtr<GUIWidget> source = action->getSource();
  const DPtr<DObject> target = action->getTarget();
  const DPtr<GUIWidget> targetWidget = lang::dynamicPtrCast<GUIWidget>(target);
  switch (action->kind) {
    case ActionKind::SendToSource:
    case ActionKind::SendToTop: {
      const DPtr<GUIWidget> receiver = action->kind == ActionKind::SendToSource ? source : topScreen();
      if (!receiver) break;
      // A nonzero code replaces the event. The payload goes along only when the delivered event is
      // the one that fired, so a code equal to the event keeps the payload.
      const int32_t event = action->code != 0 ? action->code : action->event;
      const bool withPayload = event == action->event;
      receiver->handleEvent(event, action->kind == ActionKind::SendToTop,
                            withPayload ? action->payloadData() : nullptr,
                            withPayload ? action->payloadLength : 0);
      break;
    }
    case ActionKind::Push:
      pushScreen(targetWidget);
      break;
    case ActionKind::Pop:
      popScreen();
      break;
    case ActionKind::Refresh:
      if (targetWidget) targetWidget->refresh();
      break;
    case ActionKind::AddToTop:
      // The added child receives ScreenShown at once.
      if (DPtr<GUIWidget> top = topScreen(); top && targetWidget) {
        top->addChild(targetWidget);
        targetWidget->handleEvent(Event::ScreenShown, true, nullptr, 0);
      }
      break;
    case ActionKind::Remove:
      removeScreen(targetWidget);
      break;
    case ActionKind::ActivateById:
      if (DPtr<GUIWidget> top = topScreen()) {
        if (DPtr<GUIWidget> found = top->findChildById(action->code, true)) found->activate(true);
      }
      break;
    case ActionKind::SoundVolume:
    case ActionKind::MusicVolume: {
      int32_t volume = 0;
      // The volume is int 0 of the payload. Other events, a missing sound manager or a payload too
      // short for it do nothing.
      if (action->event != Event::ValueChanged || !soundManager || !action->payloadInt(0, volume))
        break;
      if (action->kind == ActionKind::SoundVolume) {
        soundManager->setSoundVolume(volume);
      } else {
        soundManager->setMusicVolume(volume);
      }
      break;
    }
    case ActionKind::OpenAddress:
      if (target && target->isClassW(u"DString") && DMIDlet::s_instance) {
        DPtr<DString> address = lang::staticPtrCast<DString>(target);
        // An address without "://" is given http as its scheme.
        if (address->indexOf(DPtr<DString>(u"://")) < 0) address = u"http://" + address;
        DMIDlet::s_instance->platformRequest(address);
      }
      break;
    case ActionKind::Exit:
      // Screens are popped before the platform is told that the application is ending.
      popAllScreens();
      if (DMIDlet::s_instance) DMIDlet::s_instance->notifyDestroyed();
      break;
    default:
      // Every other kind needs a source widget.
      if (source) dispatchToSource(*action, source);
      break;
  }
}

void GUIEngine::dispatchToSource(GUIAction& action, const DPtr<GUIWidget>& source) {
  switch (action.kind) {
    case 9: source->focusNext(); break;
    case 10: source->focusPrevious(); break;
    case 11: source->focusUp(); break;
    case 12: source->focusDown(); break;
    case 13: source->focusLeft(); break;
    case 14: source->focusRight(); break;
    case 15: source->setFlag(action.code, true); break;
    case 16: source->setFlag(action.code, false); break;
    case 17: source->scrollUp(action.code); break;
    case 18: source->scrollDown(action.code); break;
    case 19: source->scrollLeft(action.code); break;
    case 20: source->scrollRight(action.code); break;
    case 21: source->scrollToTop(); break;
    case 22: source->scrollToBottom(); break;
    case 23: source->scrollToLeft(); break;
    case 24: source->scrollToRight(); break;
    case ActionKind::ThumbFollows:
    case ActionKind::TrackPage:
    case ActionKind::ThumbDrag:
      dispatchScrollBar(action, source);
      break;
    case ActionKind::TypeCharacter: {
      // The key code is packed as a one-int payload, so the widget reads it like any other event
      // data.
      const auto code = packInts({action.code});
      source->handleEvent(Event::TypedKey, false, code.data(), static_cast<int32_t>(code.size()));
      break;
    }
    case ActionKind::DragScroll: {
      int32_t rx = 0, ry = 0, px = 0, py = 0;
      // Ints 0–1 and ints 2–3 of the drag payload are two points, and the scroll moves by twice
      // their difference: for example, (30, 50) and (20, 40) scroll by (20, 20). Int 3 is read
      // first, so a payload too short for all four stops the check at once.
      if (action.event == Event::Drag && action.payloadInt(3, py) && action.payloadInt(0, rx) &&
          action.payloadInt(1, ry) && action.payloadInt(2, px))
        source->scrollBy((rx - px) * 2, (ry - py) * 2);
      break;
    }
    default:
      break;
  }
}

void GUIEngine::dispatchScrollBar(GUIAction& action, const DPtr<GUIWidget>& source) {
  // The target is the thumb and its parent is the track; without a thumb there is no track either.
  const DPtr<GUIWidget> thumb = lang::dynamicPtrCast<GUIWidget>(action.getTarget());
  const DPtr<GUIWidget> track = thumb ? thumb->getParent() : nullptr;
  switch (action.kind) {
    case ActionKind::ThumbFollows: {
      if (!track) break;
      // range is how far the thumb can travel, and scrollRange is how far the content can scroll.
      const int32_t range = track->clientHeight - thumb->height;
      const int32_t scrollRange = source->contentHeight - source->clientHeight;
      // Content that fits, or a thumb as tall as its track, leaves the thumb at the top.
      int32_t y = 0;
      if (range > 0 && scrollRange > 0)
        y = static_cast<int32_t>(static_cast<int64_t>(range) * (source->scrollY + source->marginTop) /
                                 scrollRange);
      thumb->setPosition(thumb->x, std::clamp(y, 0, std::max(range, 0)));
      break;
    }
    case ActionKind::TrackPage: {
      int32_t py = 0;
      if ((action.event != Event::PenReleased && action.event != Event::PenHeld) ||
          !action.payloadInt(1, py))
        break;
      int32_t event = 0;
      if (!thumb) {
        // Without a thumb, the press position picks the page: a press above half the source's
        // height pages up, otherwise it pages down.
        event = py < (source->height >> 1) ? Event::PageUp : Event::PageDown;
      } else if (track) {
        // A press on the thumb itself pages neither way, and a thumb without a track does nothing.
        if (py <= thumb->y) event = Event::PageUp;
        if (py >= thumb->y + thumb->height) event = Event::PageDown;
      }
      if (event != 0) source->handleEvent(event, false, nullptr, 0);
      break;
    }
    case ActionKind::ThumbDrag: {
      int32_t cx = 0, cy = 0;
      if (action.event != Event::Drag || !track || !action.payloadInt(2, cx) ||
          !action.payloadInt(3, cy))
        break;
      const int32_t range = track->clientHeight - thumb->height;
      const int32_t scrollRange = source->contentHeight - source->clientHeight;
      if (range <= 0 || scrollRange <= 0) break;
      // Ints 2 and 3 give the pointer, which is converted by placeInParent; the thumb's centre
      // follows it, clamped to the track.
      const GUIPoint c = thumb->placeInParent({cx, cy}, false);
      const int32_t y = std::clamp(c.y - (thumb->height >> 1), 0, range);
      // This maps the thumb back to a scroll position: with range 80 and scrollRange 200, a thumb
      // y of 40 scrolls to 200 * 40 / 80 = 100.
      const int32_t s = static_cast<int32_t>(static_cast<int64_t>(scrollRange) * y / range);
      source->scrollY = s;
      source->scrollTo(source->scrollX, source->scrollY);
      thumb->setPosition(thumb->x, y);
      break;
    }
    default:
      break;
  }
}

}  // namespace tqm::guilib
