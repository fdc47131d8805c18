#pragma once
// Sends one text message through the SMS library.
#include "common/wireless/messaging/DMessage.h"

namespace tqm::messaging {

// A leading "+" makes the address international and is not sent. Raises
// DIllegalArgumentException without the library, for an address over 255 characters and for
// the library's argument errors; DIOException for its other failures.
void sendTextMessage(const DPtr<DString>& address, const DPtr<DString>& text);

}  // namespace tqm::messaging
