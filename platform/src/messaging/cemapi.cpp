// "cemapi.dll": the session, its message stores, the inbox folder and the four entry points.
#include <atomic>

#include "advise.h"
#include "table.h"

namespace platform::mapi {

namespace {

// Net count of MAPIInitialize calls not yet matched by MAPIUninitialize; MAPILogonEx refuses to
// log on while it is zero.
std::atomic<int> g_initializeCount{0};
// The uiParam of the latest MAPILogonEx call, which lastMapiLogonWindow reads back.
std::atomic<ULONG_PTR> g_logonWindow{0};

class Folder final : public ComObject<IMAPIFolder> {
 public:
  Folder() : ComObject("IMAPIFolder::Release") {}

  // Each call reads the backend's inbox afresh and hands the caller a new table over that
  // snapshot, so messages that arrive later only show up in a later table.
  HRESULT GetContentsTable(ULONG, IMAPITable** table) override {
    if (HRESULT failure = messagingBackend().enter("IMAPIFolder::GetContentsTable");
        FAILED(failure))
      return failure;
    if (!table) return E_INVALIDARG;
    std::vector<PropertyRow> rows;
    for (const StoredMessage& m : messagingBackend().inbox())
      rows.push_back({{PR_SENDER_EMAIL_ADDRESS, m.sender},
                      {PR_SUBJECT, m.text},
                      {PR_ENTRYID, m.entryId},
                      {PR_MESSAGE_DELIVERY_TIME, m.deliveryTime},
                      {PR_MESSAGE_FLAGS, m.flags}});
    *table = new Table(std::move(rows), {PR_SENDER_EMAIL_ADDRESS, PR_SUBJECT, PR_ENTRYID,
                                         PR_MESSAGE_DELIVERY_TIME, PR_MESSAGE_FLAGS});
    return S_OK;
  }
};

class Store final : public ComObject<IMsgStore> {
 public:
  explicit Store(MessageStoreInfo info) : ComObject("IMsgStore::Release"), m_info(std::move(info)) {}

  // Answers in the order asked, one value per tag. Tags the store doesn't know come back as error
  // values, and the call then returns MAPI_W_ERRORS_RETURNED: asking for PR_DISPLAY_NAME and
  // PR_SUBJECT gives two values, the second an error, plus the warning. The block is freed with
  // MAPIFreeBuffer.
  HRESULT GetProps(const SPropTagArray* tags, ULONG, ULONG* count, SPropValue** values) override {
    if (HRESULT failure = messagingBackend().enter("IMsgStore::GetProps"); FAILED(failure))
      return failure;
    if (!tags || !count || !values) return E_INVALIDARG;
    PropertyRow known = {{PR_DISPLAY_NAME, m_info.displayName}, {PR_ENTRYID, m_info.entryId}};
    // The inbox property is offered only when the store has an inbox.
    if (!m_info.inboxEntryId.empty()) known.push_back({PR_CE_IPM_INBOX_ENTRYID, m_info.inboxEntryId});
    PropertyRow answer;
    bool missing = false;
    const ULONG* asked = tags->aulPropTag;
    for (ULONG i = 0; i < tags->cValues; ++i) {
      answer.push_back(pick(known, asked[i]));
      missing = missing || std::holds_alternative<Missing>(answer.back().value);
    }
    *values = packProperties(answer);
    if (!*values) return E_OUTOFMEMORY;
    *count = static_cast<ULONG>(answer.size());
    return missing ? MAPI_W_ERRORS_RETURNED : S_OK;
  }

  HRESULT OpenEntry(ULONG entryIdSize, const ENTRYID* entryId, const IID*, ULONG,
                    ULONG* objectType, IUnknown** object) override {
    if (HRESULT failure = messagingBackend().enter("IMsgStore::OpenEntry"); FAILED(failure))
      return failure;
    if (!object) return E_INVALIDARG;
    // A store without an inbox ID opens nothing, not even an empty entry ID, which entryIdBytes
    // would otherwise turn into an equal empty value.
    if (m_info.inboxEntryId.empty() || entryIdBytes(entryIdSize, entryId) != m_info.inboxEntryId)
      return MAPI_E_NOT_FOUND;
    // objectType is optional; the folder is returned even when it is null.
    if (objectType) *objectType = MAPI_FOLDER;
    *object = static_cast<IMAPIFolder*>(new Folder());
    return S_OK;
  }

  HRESULT Advise(ULONG, const ENTRYID*, ULONG eventMask, IMAPIAdviseSink* sink,
                 ULONG* connection) override {
    if (HRESULT failure = messagingBackend().enter("IMsgStore::Advise"); FAILED(failure))
      return failure;
    // The connection number comes from advise, which is given the store's inbox ID.
    if (!sink || !connection) return E_INVALIDARG;
    *connection = advise(sink, eventMask, m_info.inboxEntryId);
    return S_OK;
  }

  HRESULT Unadvise(ULONG connection) override {
    if (HRESULT failure = messagingBackend().enter("IMsgStore::Unadvise"); FAILED(failure))
      return failure;
    // A connection that unadvise doesn't accept yields MAPI_E_NOT_FOUND.
    return unadvise(connection) ? S_OK : MAPI_E_NOT_FOUND;
  }

 private:
  MessageStoreInfo m_info;
};

class Session final : public ComObject<IMAPISession> {
 public:
  Session() : ComObject("IMAPISession::Release") {}

  HRESULT GetMsgStoresTable(ULONG, IMAPITable** table) override {
    if (HRESULT failure = messagingBackend().enter("IMAPISession::GetMsgStoresTable");
        FAILED(failure))
      return failure;
    if (!table) return E_INVALIDARG;
    std::vector<PropertyRow> rows;
    // One row per store the backend lists, carrying only the display name and entry ID.
    for (const MessageStoreInfo& store : messagingBackend().messageStores())
      rows.push_back({{PR_DISPLAY_NAME, store.displayName}, {PR_ENTRYID, store.entryId}});
    *table = new Table(std::move(rows), {PR_DISPLAY_NAME, PR_ENTRYID});
    return S_OK;
  }

  HRESULT OpenMsgStore(ULONG_PTR, ULONG entryIdSize, const ENTRYID* entryId, const IID*, ULONG,
                       IMsgStore** store) override {
    if (HRESULT failure = messagingBackend().enter("IMAPISession::OpenMsgStore");
        FAILED(failure))
      return failure;
    if (!store) return E_INVALIDARG;
    EntryId wanted = entryIdBytes(entryIdSize, entryId);
    // Matches the entry ID byte for byte; the new Store keeps its own MessageStoreInfo, moved out
    // of the list the backend returned.
    for (MessageStoreInfo& info : messagingBackend().messageStores()) {
      if (info.entryId != wanted) continue;
      *store = new Store(std::move(info));
      return S_OK;
    }
    return MAPI_E_NOT_FOUND;
  }
};

}  // namespace

}  // namespace platform::mapi

namespace platform {

ULONG_PTR lastMapiLogonWindow() { return mapi::g_logonWindow.load(); }

}  // namespace platform

HRESULT MAPIInitialize(LPVOID) {
  if (HRESULT failure = platform::messagingBackend().enter("MAPIInitialize"); FAILED(failure))
    return failure;
  // Only calls the backend lets through are counted, so a failed call needs no matching
  // uninitialize.
  ++platform::mapi::g_initializeCount;
  return S_OK;
}

void MAPIUninitialize() {
  // The backend's answer is ignored here, so the count drops even when it reports a failure.
  platform::messagingBackend().enter("MAPIUninitialize");
  int count = platform::mapi::g_initializeCount.load();
  // Decrements without going below zero: on failure compare_exchange_weak reloads count with the
  // current value, and the loop stops once that reads zero.
  while (count > 0 && !platform::mapi::g_initializeCount.compare_exchange_weak(count, count - 1)) {
  }
}

HRESULT MAPILogonEx(ULONG_PTR uiParam, WCHAR*, WCHAR*, ULONG, IMAPISession** session) {
  // Stored before the backend check, so the window is kept even when the logon itself fails.
  platform::mapi::g_logonWindow = uiParam;
  if (HRESULT failure = platform::messagingBackend().enter("MAPILogonEx"); FAILED(failure))
    return failure;
  if (!session) return E_INVALIDARG;
  // Logging on needs at least one outstanding MAPIInitialize.
  if (platform::mapi::g_initializeCount.load() == 0) return MAPI_E_NOT_INITIALIZED;
  *session = new platform::mapi::Session();
  return S_OK;
}
