#pragma once
// The process-wide messaging state: the two libraries and their calls, the session with the
// SMS store and its inbox, the notification sink and the count of messages not yet reported.
#include <atomic>
#include <cstdint>

#include "common/lang/DGlobals.h"
#include "common/lang/DObjectArray.h"
#include "common/util/DVector.h"
#include "platform/mapi.h"
#include "platform/sms.h"

namespace tqm::messaging {

struct MessagingState {
  HMODULE smsLibrary = nullptr;
  decltype(&SmsOpen) smsOpen = nullptr;
  decltype(&SmsSendMessage) smsSendMessage = nullptr;
  decltype(&SmsClose) smsClose = nullptr;

  HMODULE mapiLibrary = nullptr;
  decltype(&MAPILogonEx) mapiLogonEx = nullptr;
  decltype(&MAPIFreeBuffer) mapiFreeBuffer = nullptr;
  decltype(&MAPIInitialize) mapiInitialize = nullptr;
  decltype(&MAPIUninitialize) mapiUninitialize = nullptr;

  bool initialized = false;  // start-up's MAPIInitialize succeeded
  IMAPISession* session = nullptr;
  IMsgStore* messageStore = nullptr;
  IMAPIFolder* inboxFolder = nullptr;
  SPropValue* inboxEntryId = nullptr;  // the GetProps block holding the inbox id
  IMAPIAdviseSink* adviseSink = nullptr;
  ULONG adviseConnection = 0;
  HANDLE mutexHandle = nullptr;  // "dsmsaccess": guards changes of newMessageCount

  // Written by the notification thread, read by the main thread.
  std::atomic<int32_t> newMessageCount{0};
  std::atomic<bool> listening{false};

  bool hasMapiCalls() const {
    return mapiLogonEx && mapiFreeBuffer && mapiInitialize && mapiUninitialize;
  }
  bool hasSmsCalls() const { return smsOpen && smsSendMessage && smsClose; }
};

MessagingState& messagingState();

// The connections with a listener; null while the messaging library is absent.
extern lang::DStaticPtr<util::DVector> g_listeningConnections;

// Changes the count under "dsmsaccess"; false when the mutex cannot be taken.
bool changeNewMessageCount(int32_t delta);
void clearNewMessageCount();

// The message stores of the session as DMAPIEntry objects, in table order.
lang::DPtr<lang::DObjectArray> listMessageStores(IMAPISession* session);

// Makes the sink that counts new inbox messages (one reference held by the caller).
IMAPIAdviseSink* newInboxSink();

}  // namespace tqm::messaging
