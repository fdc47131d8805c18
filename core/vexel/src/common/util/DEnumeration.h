#pragma once
// Iteration over a vector or a hash table. An enumeration object is a DObject that also
// implements this interface; it is handed out as a DEnumerationPtr, which keeps the object
// alive through its owner's reference count.
#include "common/lang/DExceptionBase.h"
#include "common/lang/DObject.h"

namespace tqm::util {

using lang::DObject;
using lang::DPtr;

class DEnumeration {
 public:
  virtual ~DEnumeration() = default;
  virtual bool hasMoreElements() = 0;
  // The next element, borrowed; null past the end.
  virtual DObject* nextElement() = 0;

  // The object whose count keeps this enumeration alive.
  virtual DObject* enumerationOwner() = 0;
};

class DEnumerationPtr {
 public:
  DEnumerationPtr() = default;
  explicit DEnumerationPtr(DEnumeration* enumeration)
      : m_enumeration(enumeration),
        m_owner(enumeration ? enumeration->enumerationOwner() : nullptr) {}

  DEnumeration* operator->() const {
    if (!m_enumeration) lang::throwNullInterfacePointer();
    return m_enumeration;
  }
  DEnumeration* get() const { return m_enumeration; }
  explicit operator bool() const { return m_enumeration != nullptr; }

 private:
  DEnumeration* m_enumeration = nullptr;
  DPtr<DObject> m_owner;
};

}  // namespace tqm::util
