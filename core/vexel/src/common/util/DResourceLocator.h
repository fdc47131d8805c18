#pragma once
// Where a text table opens the files its include lines name. A locator object is a DObject that
// also implements this interface; the table holds it through a DResourceLocatorPtr.
#include "common/io/DInputStream.h"
#include "common/lang/DInterfacePtr.h"

namespace tqm::util {

using lang::DObject;
using lang::DPtr;

class DResourceLocator {
 public:
  virtual ~DResourceLocator() = default;
  // The named resource, or null when there is nothing to read.
  virtual DPtr<io::DInputStream> openResource(DPtr<lang::DString> name) = 0;

  // The object whose count keeps this locator alive.
  virtual DObject* locatorOwner() = 0;
};

using DResourceLocatorPtr =
    lang::DInterfacePtr<DResourceLocator, &DResourceLocator::locatorOwner>;

}  // namespace tqm::util
