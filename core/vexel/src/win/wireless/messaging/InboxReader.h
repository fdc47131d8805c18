#pragma once
// The SMS inbox as messages, newest first; null when the inbox cannot be read.
#include <cstdint>

#include "common/wireless/messaging/DMessage.h"

namespace tqm::messaging {

DPtr<DMessage> newestInboxMessage();
// The first message among the `limit` newest (all when limit < 1) whose text matches
// `pattern`, a backslash in it being an ordinary character.
DPtr<DMessage> findInboxMessage(const DPtr<DString>& pattern, int32_t limit);

}  // namespace tqm::messaging
