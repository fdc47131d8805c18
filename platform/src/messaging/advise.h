#pragma once
// The registered notification sinks. A notification runs under the registry's lock, so that
// once Unadvise returns, no notification of that connection is running or will run.
#include "properties.h"

namespace platform::mapi {

// Registers `sink` (adding a reference) for the events of `eventMask` of the store whose
// inbox is `inbox`; returns the connection number.
ULONG advise(IMAPIAdviseSink* sink, ULONG eventMask, EntryId inbox);
// Drops the sink of `connection` (its reference released); false when there is none.
bool unadvise(ULONG connection);

}  // namespace platform::mapi
