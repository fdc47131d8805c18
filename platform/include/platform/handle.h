#pragma once
// Kernel handles: every object behind a HANDLE (files, threads, events ...) derives from
// KernelObject, so that one CloseHandle serves them all and a stale or foreign handle is refused
// instead of freed twice.
#include "platform/wintypes.h"

namespace platform {

class KernelObject {
 public:
  KernelObject();
  virtual ~KernelObject();
  KernelObject(const KernelObject&) = delete;
  KernelObject& operator=(const KernelObject&) = delete;

  HANDLE handle() { return static_cast<HANDLE>(this); }
};

// The live object behind `handle` when it is one of type T; null otherwise.
KernelObject* findKernelObject(HANDLE handle);
template <class T>
T* kernelObjectAs(HANDLE handle) {
  return dynamic_cast<T*>(findKernelObject(handle));
}

}  // namespace platform

// Destroys the object; FALSE for a handle that is not open.
BOOL CloseHandle(HANDLE handle);
