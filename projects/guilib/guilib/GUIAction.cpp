/*
 * Actions form singly linked chains through `next`. fire walks a chain and posts a fresh copy of
 * each link to the engine's queue, filled in with the firing widget, the event, a byte copy of the
 * event data and a fallback callback. The engine later takes each copy through prepare, which
 * plays the bound sound and lets the callback consume the action before dispatch.
 */
#include "guilib/GUIAction.h"

#include <algorithm>

#include "gamelib/SoundManager.h"
#include "guilib/GUIEngine.h"
#include "guilib/GUIPayload.h"
#include "guilib/GUIWidget.h"

namespace tqm::guilib {

GUIAction::GUIAction(int32_t kind, int32_t code, DPtr<DObject> target,
                     GUIActionCallback callback)
    : kind(kind), code(code), target(std::move(target)), callback(callback) {}

GUIAction::GUIAction(const GUIAction& other)
    : DObject(other),
      kind(other.kind),
      code(other.code),
      target(other.target),
      callback(other.callback),
      source(other.source),
      event(other.event),
      payloadLength(0),
      soundIndex(other.soundIndex),
      soundPan(other.soundPan),
      soundLoop(other.soundLoop) {}

GUIAction::~GUIAction() = default;

DPtr<GUIWidget> GUIAction::getSource() const { return source; }

void GUIAction::setSource(DPtr<GUIWidget> widget) { source = std::move(widget); }

bool GUIAction::payloadInt(int32_t index, int32_t& value) const {
  return readPayloadInt(payloadData(), payloadLength, index, value);
}

void GUIAction::fire(DPtr<GUIWidget> source, int32_t event, const void* data, int32_t length,
                     GUIActionCallback defaultCallback) {
  for (GUIAction* link = this; link; link = link->next.get()) {
    DPtr<GUIAction> copy = new GUIAction(*link);
    // A source bound in advance wins over the firing widget.
    if (!copy->source) copy->source = source;
    // Without data, the copy keeps the empty payload and zero length that the copy constructor
    // gave it.
    if (data && length > 0) {
      const auto* bytes = static_cast<const uint8_t*>(data);
      copy->payload.assign(bytes, bytes + length);
      copy->payloadLength = length;
    }
    copy->event = event;
    // The fallback callback applies only to links bound without one.
    if (!copy->callback) copy->callback = defaultCallback;
    GUIEngine::getInstance()->postAction(copy);
  }
}

int32_t GUIAction::prepare() {
  if (soundIndex != -1) {
    DPtr<gamelib::SoundManager> sounds = GUIEngine::getInstance()->soundManager;
    if (sounds) sounds->play(soundIndex, soundLoop, soundPan);
  }
  // A nonzero callback result makes nextAction drop the action.
  if (callback && callback(DPtr<GUIAction>(this)) != 0) return 1;
  return 0;
}

void GUIAction::append(DPtr<GUIAction> action) {
  if (!action) return;
  // Collects this chain's links so the last one can take `action` and each link of `action`'s
  // chain can be checked against them.
  std::vector<const GUIAction*> chain;
  for (const GUIAction* link = this; link; link = link->next.get()) chain.push_back(link);
  // Joining two chains that share an action would make a loop.
  for (const GUIAction* link = action.get(); link; link = link->next.get())
    if (std::find(chain.begin(), chain.end(), link) != chain.end()) return;
  const_cast<GUIAction*>(chain.back())->next = action;
}

}  // namespace tqm::guilib
