#pragma once
// Told, on the main thread during the engine tick, that a message reached the inbox.
#include "common/lang/DObject.h"

namespace tqm::messaging {

class DMessageConnection;

class DMessageListener : public lang::DObject {
 public:
  virtual void notifyIncomingMessage(lang::DPtr<DMessageConnection> connection) = 0;
};

}  // namespace tqm::messaging
