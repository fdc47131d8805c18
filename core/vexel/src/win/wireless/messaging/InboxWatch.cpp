// Start-up and shutdown of the messaging libraries, and the notification sink.
#include <cstring>

#include "common/lang/DString.h"
#include "platform/module.h"
#include "platform/mutex.h"
#include "win/lang/DSystemHost.h"
#include "win/wireless/messaging/DMAPIEntry.h"
#include "win/wireless/messaging/DMessageConnection.h"
#include "win/wireless/messaging/MessagingState.h"

namespace tqm::messaging {

using lang::DObjectArray;
using lang::DPtr;

// Created by startup only after the messaging library loads, and released by shutdown. While it is
// null, listeners are neither kept nor polled.
lang::DStaticPtr<util::DVector> g_listeningConnections;

// One function-local state for the whole process, made on first use.
MessagingState& messagingState() {
  static MessagingState state;
  return state;
}

bool changeNewMessageCount(int32_t delta) {
  MessagingState& s = messagingState();
  // Without the mutex, or when the wait fails, the count stays unchanged.
  if (!s.mutexHandle || WaitForSingleObject(s.mutexHandle, INFINITE) != WAIT_OBJECT_0) return false;
  s.newMessageCount += delta;
  ReleaseMutex(s.mutexHandle);
  return true;
}

void clearNewMessageCount() {
  MessagingState& s = messagingState();
  // The count is zeroed even when the mutex cannot be taken; the release follows only a successful
  // wait.
  bool locked = s.mutexHandle && WaitForSingleObject(s.mutexHandle, INFINITE) == WAIT_OBJECT_0;
  s.newMessageCount = 0;
  if (locked) ReleaseMutex(s.mutexHandle);
}

namespace {

// Leaves the pointer null when the name is not exported, and hasSmsCalls or hasMapiCalls then
// reports the set as unusable.
template <class Function>
void lookUp(HMODULE library, const char16_t* name, Function& function) {
  function = reinterpret_cast<Function>(GetProcAddressW(library, name));
}

bool sameEntryId(ULONG size, const ENTRYID* id, const SBinary& expected) {
  // A null id never matches; otherwise the sizes must agree and the bytes must be equal.
  return id && size == expected.cb && std::memcmp(id, expected.lpb, size) == 0;
}

// A reference-counted sink that only counts new inbox messages. The library calls OnNotify,
// possibly on its own thread, and pollAll spends the count.
class InboxSink final : public IMAPIAdviseSink {
 public:
  ULONG AddRef() override { return ++m_references; }
  // Deletes itself when the last reference goes. The private destructor leaves Release as the only
  // way to destroy it.
  ULONG Release() override {
    ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }

  ULONG OnNotify(ULONG count, NOTIFICATION* notifications) override {
    MessagingState& s = messagingState();
    // While nothing listens, or without the inbox id, notifications are dropped rather than
    // counted.
    if (!s.listening || !s.inboxEntryId) return 0;
    for (ULONG i = 0; i < count; ++i) {
      const NOTIFICATION& n = notifications[i];
      // Only creations whose parent is the inbox count: a batch with two new inbox messages and
      // one elsewhere adds 2.
      if (n.ulEventType == fnevObjectCreated &&
          sameEntryId(n.info.obj.cbParentID, n.info.obj.lpParentID, s.inboxEntryId->Value.bin))
        changeNewMessageCount(1);
    }
    return 0;
  }

 private:
  ~InboxSink() = default;
  std::atomic<ULONG> m_references{0};
};

template <class Interface>
void releaseAndClear(Interface*& object) {
  if (object) object->Release();
  object = nullptr;
}

// Ends a start-up that got as far as logging on.
void abandonSession(MessagingState& s) {
  releaseAndClear(s.messageStore);
  releaseAndClear(s.session);
  s.mapiUninitialize();
  s.initialized = false;
}

// The first store named exactly "SMS", or null.
DPtr<DMAPIEntry> findSmsStore(const DPtr<DObjectArray>& stores) {
  for (int32_t i = 0; stores && i < stores->length; ++i) {
    auto* entry = static_cast<DMAPIEntry*>(stores[i].get());
    if (entry && entry->displayName && entry->displayName->equals(u"SMS")) return entry;
  }
  return nullptr;
}

void openInbox(MessagingState& s) {
  SizedSPropTagArray<1> inboxTag{1, {PR_CE_IPM_INBOX_ENTRYID}};
  ULONG count = 0;
  SPropValue* values = nullptr;
  HRESULT read = s.messageStore->GetProps(reinterpret_cast<SPropTagArray*>(&inboxTag), MAPI_UNICODE,
                                          &count, &values);
  // Success needs exactly the one inbox property back; anything else frees the block and ends the
  // session.
  if (SUCCEEDED(read) && count == 1 && values && values[0].ulPropTag == PR_CE_IPM_INBOX_ENTRYID) {
    // The whole GetProps block is kept. Its binary value is the inbox id that OnNotify compares
    // with, and shutdown frees it.
    s.inboxEntryId = values;
  } else {
    if (values) s.mapiFreeBuffer(values);
    abandonSession(s);
    return;
  }
  const SBinary& id = s.inboxEntryId->Value.bin;
  ULONG type = 0;
  IUnknown* folder = nullptr;
  if (FAILED(s.messageStore->OpenEntry(id.cb, reinterpret_cast<ENTRYID*>(id.lpb), nullptr, 2, &type,
                                       &folder)) ||
      !folder) {
    // On a failed open the id block is freed too, so no half-open inbox is left.
    s.mapiFreeBuffer(s.inboxEntryId);
    s.inboxEntryId = nullptr;
    abandonSession(s);
    return;
  }
  s.inboxFolder = static_cast<IMAPIFolder*>(folder);
}

void watchInbox(MessagingState& s) {
  s.adviseSink = newInboxSink();
  // The mutex is named, so every handle opened under the same name shares it.
  s.mutexHandle = CreateMutexW(nullptr, FALSE, u"dsmsaccess");
  if (!s.mutexHandle) {
    releaseAndClear(s.adviseSink);
    return;
  }
  // On a failed registration the sink and the mutex are undone as well. With no sink, pollAll
  // hands out nothing.
  if (FAILED(s.messageStore->Advise(0, nullptr, fnevObjectCreated, s.adviseSink,
                                    &s.adviseConnection))) {
    s.adviseConnection = 0;
    releaseAndClear(s.adviseSink);
    CloseHandle(s.mutexHandle);
    s.mutexHandle = nullptr;
  }
}

// Each step needs the one before it. Any failure after initialising ends the session through
// abandonSession, which leaves the session and the store null.
void startMapi(MessagingState& s) {
  if (!s.hasMapiCalls() || FAILED(s.mapiInitialize(nullptr))) return;
  s.initialized = true;
  // The session's dialogs belong to the engine's window.
  const auto owner = reinterpret_cast<ULONG_PTR>(lang::systemHost().engineWindow);
  auto* empty = const_cast<WCHAR*>(u"");
  if (FAILED(s.mapiLogonEx(owner, empty, empty, 0, &s.session)) || !s.session) {
    s.session = nullptr;
    abandonSession(s);
    return;
  }
  DPtr<DMAPIEntry> store = findSmsStore(listMessageStores(s.session));
  if (!store || !store->entryId) {
    abandonSession(s);
    return;
  }
  if (FAILED(s.session->OpenMsgStore(0, static_cast<ULONG>(store->entryId->length),
                                     reinterpret_cast<ENTRYID*>(store->entryId->data), nullptr,
                                     MDB_NO_DIALOG | MAPI_BEST_ACCESS, &s.messageStore)) ||
      !s.messageStore) {
    s.messageStore = nullptr;
    abandonSession(s);
    return;
  }
  openInbox(s);
  // openInbox ends the session on failure, so the watch starts only when the session, store and
  // inbox all remain.
  if (s.session && s.messageStore && s.inboxFolder) watchInbox(s);
}

}  // namespace

IMAPIAdviseSink* newInboxSink() {
  auto* sink = new InboxSink();
  sink->AddRef();
  return sink;
}

// The SMS library is optional, and its calls are looked up independently of the messaging library.
// Without the messaging library the listening list is never made.
void DMessageConnection::startup() {
  MessagingState& s = messagingState();
  s.smsLibrary = LoadLibraryW(u"sms.dll");
  if (s.smsLibrary) {
    lookUp(s.smsLibrary, u"SmsOpen", s.smsOpen);
    lookUp(s.smsLibrary, u"SmsClose", s.smsClose);
    lookUp(s.smsLibrary, u"SmsSendMessage", s.smsSendMessage);
  }
  s.mapiLibrary = LoadLibraryW(u"cemapi.dll");
  if (!s.mapiLibrary) return;
  lookUp(s.mapiLibrary, u"MAPILogonEx", s.mapiLogonEx);
  lookUp(s.mapiLibrary, u"MAPIFreeBuffer", s.mapiFreeBuffer);
  lookUp(s.mapiLibrary, u"MAPIInitialize", s.mapiInitialize);
  lookUp(s.mapiLibrary, u"MAPIUninitialize", s.mapiUninitialize);
  g_listeningConnections = new util::DVector();
  s.newMessageCount = 0;
  s.listening = false;
  startMapi(s);
}

void DMessageConnection::shutdown() {
  MessagingState& s = messagingState();
  if (s.smsLibrary) {
    s.smsOpen = nullptr;
    s.smsSendMessage = nullptr;
    s.smsClose = nullptr;
    FreeLibrary(s.smsLibrary);
    s.smsLibrary = nullptr;
  }
  g_listeningConnections.release();
  s.listening = false;
  if (!s.mapiLibrary) return;
  // Without all four calls start-up never initialised anything, so only the sink, the mutex and
  // the library remain to release.
  if (s.hasMapiCalls()) {
    // The sink goes before the inbox id it compares with, so no notification can read it freed.
    if (s.adviseConnection && s.messageStore) s.messageStore->Unadvise(s.adviseConnection);
    s.adviseConnection = 0;
    if (s.inboxEntryId) s.mapiFreeBuffer(s.inboxEntryId);
    s.inboxEntryId = nullptr;
    releaseAndClear(s.inboxFolder);
    // The folder and the store go before the session they came from, and uninitialising comes last
    // among the messaging calls.
    releaseAndClear(s.messageStore);
    releaseAndClear(s.session);
    if (s.initialized) s.mapiUninitialize();
    s.initialized = false;
  }
  releaseAndClear(s.adviseSink);
  if (s.mutexHandle) CloseHandle(s.mutexHandle);
  s.mutexHandle = nullptr;
  s.newMessageCount = 0;
  s.mapiLogonEx = nullptr;
  s.mapiFreeBuffer = nullptr;
  s.mapiInitialize = nullptr;
  s.mapiUninitialize = nullptr;
  // The entry pointers are cleared before the library is freed, so none is left pointing into
  // unloaded code.
  FreeLibrary(s.mapiLibrary);
  s.mapiLibrary = nullptr;
}

}  // namespace tqm::messaging
