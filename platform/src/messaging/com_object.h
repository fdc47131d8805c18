#pragma once
// The counting shared by the messaging library's objects. Releases are reported to the backend
// by name, so that tests can see every clean-up.
#include <atomic>

#include "platform/messaging.h"

namespace platform::mapi {

template <class Interface>
class ComObject : public Interface {
 public:
  explicit ComObject(const char* releaseCall) : m_releaseCall(releaseCall) {}
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  ULONG AddRef() override { return ++m_references; }
  ULONG Release() override {
    messagingBackend().enter(m_releaseCall);
    ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~ComObject() = default;

 private:
  const char* m_releaseCall;
  std::atomic<ULONG> m_references{1};
};

}  // namespace platform::mapi
