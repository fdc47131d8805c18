#pragma once
// One message store of the messaging session: its display name and a copy of its entry id.
#include "common/lang/DObject.h"
#include "common/lang/DPrimitiveArray.h"
#include "common/lang/DString.h"

namespace tqm::messaging {

class DMAPIEntry : public lang::DObject {
 public:
  lang::DPtr<lang::DString> displayName;
  lang::DPtr<lang::DbyteArray> entryId;
};

}  // namespace tqm::messaging
