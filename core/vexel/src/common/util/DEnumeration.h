#pragma once
// Iteration over a vector or a hash table. An enumeration object is a DObject that also
// implements this interface; it is handed out as a DEnumerationPtr, which keeps the object
// alive through its owner's reference count.
#include "common/lang/DInterfacePtr.h"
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

using DEnumerationPtr = lang::DInterfacePtr<DEnumeration, &DEnumeration::enumerationOwner>;

}  // namespace tqm::util
