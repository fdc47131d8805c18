#pragma once
// Smart pointers with static storage. Each registers its release when it is constructed; the
// releases run at exit (or at releaseGlobals) in reverse order of registration. Static
// destructors never touch them, so their order across files does not matter.
#include <new>

#include "common/lang/DObject.h"

namespace tqm::lang {

using GlobalRelease = void (*)(void* slot);

void registerGlobalRelease(GlobalRelease release, void* slot);

// Releases every registered global, newest first. The globals stay registered and usable.
void releaseGlobals();

template <class T>
class DStaticPtr {
 public:
  DStaticPtr() {
    new (m_storage) DPtr<T>();
    registerGlobalRelease([](void* slot) { static_cast<DStaticPtr*>(slot)->ptr().release(); },
                          this);
  }
  DStaticPtr(const DStaticPtr&) = delete;
  DStaticPtr& operator=(const DStaticPtr&) = delete;
  ~DStaticPtr() = default;  // released through the exit list, never here

  template <class U>
  DStaticPtr& operator=(U&& value) {
    ptr() = std::forward<U>(value);
    return *this;
  }

  DPtr<T>& ptr() { return *std::launder(reinterpret_cast<DPtr<T>*>(m_storage)); }
  const DPtr<T>& ptr() const {
    return *std::launder(reinterpret_cast<const DPtr<T>*>(m_storage));
  }
  operator DPtr<T>&() { return ptr(); }
  operator const DPtr<T>&() const { return ptr(); }

  T* operator->() const { return ptr().operator->(); }
  T& operator*() const { return *ptr(); }
  T* get() const { return ptr().get(); }
  explicit operator bool() const { return ptr().get() != nullptr; }
  void release() { ptr().release(); }

 private:
  alignas(DPtr<T>) unsigned char m_storage[sizeof(DPtr<T>)];
};

}  // namespace tqm::lang
