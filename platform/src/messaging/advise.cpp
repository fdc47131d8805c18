/*
 * Keeps the registry of advise sinks that the caller's thread and the backend's watching thread
 * share. advise adds a registration, and the first one starts the backend watching. unadvise
 * removes a registration, stops watching after the last one and releases the sink's reference.
 * dispatchArrival runs on the backend's thread for each arrival and sends an object-created
 * notification to each sink whose mask asks for it.
 */
#include "advise.h"

#include <algorithm>
#include <mutex>

namespace platform::mapi {

namespace {

struct Registration {
  ULONG connection;
  IMAPIAdviseSink* sink;
  ULONG eventMask;
  EntryId inbox;
};

struct Registry {
  std::mutex lock;
  std::vector<Registration> entries;
  ULONG nextConnection = 1;
};

Registry& registry() {
  static auto* sinks = new Registry();  // never destroyed: the backend's thread may outlive exit
  return *sinks;
}

// Called on the backend's thread for each message that reached the inbox.
void dispatchArrival(const EntryId& message) {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  for (Registration& entry : r.entries) {
    if (!(entry.eventMask & fnevObjectCreated)) continue;
    // Each sink gets a fresh, non-const copy of the id, so a change one sink makes to those bytes
    // does not reach the next.
    EntryId messageId = message;
    NOTIFICATION notification{};
    notification.ulEventType = fnevObjectCreated;
    OBJECT_NOTIFICATION& object = notification.info.obj;
    object.ulObjType = MAPI_MESSAGE;
    object.cbEntryID = static_cast<ULONG>(messageId.size());
    object.lpEntryID = reinterpret_cast<ENTRYID*>(messageId.data());
    object.cbParentID = static_cast<ULONG>(entry.inbox.size());
    object.lpParentID = reinterpret_cast<ENTRYID*>(entry.inbox.data());
    // The entry id pointers point into local and registry storage and are valid only during this
    // call.
    entry.sink->OnNotify(1, &notification);
  }
}

}  // namespace

ULONG advise(IMAPIAdviseSink* sink, ULONG eventMask, EntryId inbox) {
  Registry& r = registry();
  sink->AddRef();
  bool first;
  ULONG connection;
  {
    std::lock_guard guard(r.lock);
    // Connection numbers start at 1 and are never reused.
    connection = r.nextConnection++;
    r.entries.push_back({connection, sink, eventMask, std::move(inbox)});
    first = r.entries.size() == 1;
  }
  // Only the first registration starts the backend; later ones join a watch already running.
  if (first) messagingBackend().startWatching(dispatchArrival);
  return connection;
}

bool unadvise(ULONG connection) {
  Registry& r = registry();
  IMAPIAdviseSink* sink = nullptr;
  bool last;
  {
    std::lock_guard guard(r.lock);
    auto found = std::find_if(r.entries.begin(), r.entries.end(),
                              [&](const Registration& e) { return e.connection == connection; });
    if (found == r.entries.end()) return false;
    sink = found->sink;
    r.entries.erase(found);
    last = r.entries.empty();
  }
  // Outside the lock: the backend's thread may be waiting for it to deliver a last arrival.
  if (last) messagingBackend().stopWatching();
  // The reference is released only after the registration is gone from the registry.
  sink->Release();
  return true;
}

}  // namespace platform::mapi
