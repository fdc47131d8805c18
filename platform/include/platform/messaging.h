#pragma once
// What stands behind "sms.dll" and "cemapi.dll": a messaging backend. The default one is a
// message spool in a folder (the device profile's messageSpool): a sent message becomes a file
// in "outbox", and a file dropped into "inbox" is a received message that raises the
// new-message notification. Tests install a backend of their own that scripts the answers.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mapi.h"
#include "platform/sms.h"

namespace platform {

using EntryId = std::vector<BYTE>;

struct MessageStoreInfo {
  std::u16string displayName;
  EntryId entryId;
  EntryId inboxEntryId;  // empty: the store has no inbox
};

struct StoredMessage {
  std::u16string sender;
  std::u16string text;
  EntryId entryId;
  FILETIME deliveryTime;
  ULONG flags;
};

struct OutgoingSms {
  SMS_ADDRESS_TYPE addressType;
  std::u16string address;
  std::u16string text;
  std::vector<BYTE> providerData;
  SMS_DATA_ENCODING encoding;
  DWORD options;
};

class MessagingBackend {
 public:
  virtual ~MessagingBackend() = default;

  // Every call of the two libraries enters here first, by its name ("MAPILogonEx",
  // "IMsgStore::Advise", "IMAPITable::Release"...); a failure code makes the call fail with it
  // (calls that cannot fail ignore the answer).
  virtual HRESULT enter(std::string_view call) {
    (void)call;
    return S_OK;
  }

  virtual std::vector<MessageStoreInfo> messageStores() = 0;
  // The messages of the inbox, in no particular order.
  virtual std::vector<StoredMessage> inbox() = 0;
  virtual HRESULT sendSms(const OutgoingSms& message) = 0;
  virtual std::u16string smsc() = 0;

  // From the first advise on: calls `arrived` with the entry id of each message that reaches
  // the inbox, on a thread of the backend's choosing, until stopWatching returns.
  virtual void startWatching(std::function<void(const EntryId& message)> arrived) = 0;
  virtual void stopWatching() = 0;
};

// The backend in use; the spool of the current device profile until one is installed.
MessagingBackend& messagingBackend();
// Installs `backend` (null restores the spool). Only while no session or SMS handle is open.
void setMessagingBackend(std::shared_ptr<MessagingBackend> backend);

// The message spool over `folder` ("outbox" and "inbox" inside it, made when missing).
std::shared_ptr<MessagingBackend> makeSpoolBackend(std::string folder);

// Blocks handed out by the messaging library and not yet freed with MAPIFreeBuffer.
size_t liveMapiBuffers();

// The UI parameter (the window that owns the library's dialogs) of the last MAPILogonEx.
ULONG_PTR lastMapiLogonWindow();

}  // namespace platform

namespace platform {

// Makes "sms.dll" and "cemapi.dll" export the calls above, as the stand-in's start-up does
// with every library; the device profile still decides whether they load.
void provideMessagingModules();

}  // namespace platform
