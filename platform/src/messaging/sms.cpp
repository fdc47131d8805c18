// "sms.dll": sending text messages through the messaging backend.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/messaging.h"

namespace {

// Handles opened by SmsOpen, with counters for the next handle and the next message ID; every
// handle shares the message IDs.
struct OpenHandles {
  std::mutex lock;
  std::set<SMS_HANDLE> handles;
  SMS_HANDLE next = 1;
  SMS_MESSAGE_ID nextMessage = 1;
};

OpenHandles& openHandles() {
  static auto* open = new OpenHandles();
  return *open;
}

bool isOpen(SMS_HANDLE handle) {
  std::lock_guard guard(openHandles().lock);
  return openHandles().handles.count(handle) != 0;
}

// Copies characters up to the first zero or up to SMS_MAX_ADDRESS_LENGTH of them, whichever comes
// first.
std::u16string addressText(const SMS_ADDRESS& address) {
  std::u16string text;
  for (int i = 0; i < SMS_MAX_ADDRESS_LENGTH && address.ptsAddress[i]; ++i)
    text += address.ptsAddress[i];
  return text;
}

}  // namespace

HRESULT SmsOpen(const WCHAR* protocol, DWORD modes, SMS_HANDLE* handle,
                HANDLE* messageAvailableEvent) {
  if (HRESULT failure = platform::messagingBackend().enter("SmsOpen"); FAILED(failure))
    return failure;
  // Only the text message type is accepted.
  if (!protocol || !handle || std::u16string_view(protocol) != SMS_MSGTYPE_TEXT)
    return E_INVALIDARG;
  if (modes != SMS_MODE_SEND) return E_NOTIMPL;  // the stand-in receives through the inbox only
  // No arrival event is offered, so the caller receives null.
  if (messageAvailableEvent) *messageAvailableEvent = nullptr;
  OpenHandles& open = openHandles();
  std::lock_guard guard(open.lock);
  *handle = open.next++;
  open.handles.insert(*handle);
  return S_OK;
}

HRESULT SmsSendMessage(SMS_HANDLE handle, const SMS_ADDRESS*, const SMS_ADDRESS* destination,
                       const SYSTEMTIME*, const BYTE* data, DWORD dataSize,
                       const BYTE* providerData, DWORD providerDataSize,
                       SMS_DATA_ENCODING encoding, DWORD options, SMS_MESSAGE_ID* messageId) {
  platform::MessagingBackend& backend = platform::messagingBackend();
  if (HRESULT failure = backend.enter("SmsSendMessage"); FAILED(failure)) return failure;
  // The text is UTF-16, so dataSize must be even. Provider data larger than
  // TEXT_PROVIDER_SPECIFIC_DATA is refused.
  if (!isOpen(handle) || !destination || (dataSize && !data) || dataSize % sizeof(WCHAR) ||
      (providerDataSize && !providerData) ||
      providerDataSize > sizeof(TEXT_PROVIDER_SPECIFIC_DATA))
    return E_INVALIDARG;
  platform::OutgoingSms message;
  message.addressType = destination->smsatAddressType;
  message.address = addressText(*destination);
  // For example, 10 bytes give 5 characters.
  message.text.resize(dataSize / sizeof(WCHAR));
  if (dataSize) std::memcpy(message.text.data(), data, dataSize);
  message.providerData.assign(providerData, providerData + providerDataSize);
  message.encoding = encoding;
  message.options = options;
  if (HRESULT failure = backend.sendSms(message); FAILED(failure)) return failure;
  // An ID is drawn only after the backend has accepted the message, so a failed send uses none.
  if (messageId) {
    std::lock_guard guard(openHandles().lock);
    *messageId = openHandles().nextMessage++;
  }
  return S_OK;
}

HRESULT SmsClose(SMS_HANDLE handle) {
  if (HRESULT failure = platform::messagingBackend().enter("SmsClose"); FAILED(failure))
    return failure;
  std::lock_guard guard(openHandles().lock);
  // Closing an unknown or already closed handle gives E_INVALIDARG.
  return openHandles().handles.erase(handle) ? S_OK : E_INVALIDARG;
}

HRESULT SmsGetSMSC(SMS_ADDRESS* smscAddress) {
  if (HRESULT failure = platform::messagingBackend().enter("SmsGetSMSC"); FAILED(failure))
    return failure;
  if (!smscAddress) return E_INVALIDARG;
  std::u16string number = platform::messagingBackend().smsc();
  // A leading '+' marks the number as international and is dropped: "+4412" is returned as "4412"
  // with SMSAT_INTERNATIONAL.
  bool international = !number.empty() && number[0] == u'+';
  if (international) number.erase(0, 1);
  // The number must leave room for the terminating zero that the zeroing below supplies; if it is
  // too long, the caller's address is left untouched.
  if (number.size() >= SMS_MAX_ADDRESS_LENGTH) return E_FAIL;
  *smscAddress = {};
  smscAddress->smsatAddressType = international ? SMSAT_INTERNATIONAL : SMSAT_UNKNOWN;
  std::copy(number.begin(), number.end(), smscAddress->ptsAddress);
  return S_OK;
}
