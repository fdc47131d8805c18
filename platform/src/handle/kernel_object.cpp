#include <mutex>
#include <unordered_set>

#include "platform/handle.h"

namespace platform {

namespace {

// Handles are used from the mixing thread as well as the main thread.
struct LiveObjects {
  std::mutex lock;
  std::unordered_set<KernelObject*> objects;
};

LiveObjects& liveObjects() {
  static auto* live = new LiveObjects();  // never destroyed: handles may close during exit
  return *live;
}

}  // namespace

KernelObject::KernelObject() {
  std::lock_guard guard(liveObjects().lock);
  liveObjects().objects.insert(this);
}

KernelObject::~KernelObject() {
  std::lock_guard guard(liveObjects().lock);
  liveObjects().objects.erase(this);
}

KernelObject* findKernelObject(HANDLE handle) {
  auto* object = static_cast<KernelObject*>(handle);
  std::lock_guard guard(liveObjects().lock);
  return liveObjects().objects.count(object) ? object : nullptr;
}

}  // namespace platform

BOOL CloseHandle(HANDLE handle) {
  platform::KernelObject* object = platform::findKernelObject(handle);
  if (!object) return FALSE;
  delete object;
  return TRUE;
}
