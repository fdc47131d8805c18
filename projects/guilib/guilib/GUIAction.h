#pragma once
// The toolkit's unit of reaction: widgets bind actions to event types; firing queues a copy
// that carries the event's details, and the client drains the queue into GUIEngine::dispatch.
#include <cstdint>
#include <vector>

#include "common/lang/DObject.h"

namespace tqm::guilib {

using lang::DObject;
using lang::DPtr;

class GUIWidget;
class GUIAction;

// Runs before dispatch; a nonzero result consumes the action.
using GUIActionCallback = int32_t (*)(DPtr<GUIAction> action);

class GUIAction : public DObject {
 public:
  DOBJECT_CLASS_NAME(GUIAction)

  GUIAction(int32_t kind, int32_t code, DPtr<DObject> target, GUIActionCallback callback);
  // Copies everything but `next` and the payload; only bound actions, which have none, are
  // copied.
  GUIAction(const GUIAction& other);
  ~GUIAction() override;

  // Queues a copy of every action of the chain, in chain order.
  virtual void fire(DPtr<GUIWidget> source, int32_t event, const void* data, int32_t length,
                    GUIActionCallback defaultCallback);
  // Plays the sound, then runs the callback; 1 when the callback consumed the action.
  int32_t prepare();
  // Chains `action` after the last one; an action already in the chain is not added again.
  void append(DPtr<GUIAction> action);

  DPtr<DObject> getTarget() const { return target; }
  DPtr<GUIWidget> getSource() const;
  void setSource(DPtr<GUIWidget> widget);
  const void* payloadData() const { return payload.empty() ? nullptr : payload.data(); }
  // False when the payload is too short to hold int number `index`.
  bool payloadInt(int32_t index, int32_t& value) const;

  int32_t kind;
  int32_t code;
  DPtr<DObject> target;
  GUIActionCallback callback;
  DPtr<GUIWidget> source;
  int32_t event = 0;
  std::vector<uint8_t> payload;
  int32_t payloadLength = 0;
  int32_t soundIndex = -1;
  int32_t soundPan = 0;
  bool soundLoop = false;
  DPtr<GUIAction> next;
};

}  // namespace tqm::guilib
