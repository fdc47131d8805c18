#pragma once
// A value-type pointer to an interface that some DObject implements. It keeps the implementing
// object alive through that object's own count, which the interface names with `Owner`, and
// throws DNullPointerException when used empty.
#include "common/lang/DExceptionBase.h"
#include "common/lang/DObject.h"

namespace tqm::lang {

template <class I, DObject* (I::*Owner)()>
class DInterfacePtr {
 public:
  DInterfacePtr() = default;
  explicit DInterfacePtr(I* target)
      : m_target(target), m_owner(target ? (target->*Owner)() : nullptr) {}

  I* operator->() const {
    if (!m_target) throwNullInterfacePointer();
    return m_target;
  }
  I* get() const { return m_target; }
  explicit operator bool() const { return m_target != nullptr; }

 private:
  I* m_target = nullptr;
  DPtr<DObject> m_owner;
};

}  // namespace tqm::lang
