/*
 * Sends one text message. It builds the destination record from the address, opens an SMS handle
 * for sending, sends the text as UTF-16 bytes with class 1 options and closes the handle. A failed
 * result becomes an exception: known library results map to argument or I/O exceptions, and
 * unknown ones raise an I/O exception carrying the code.
 */
#include "win/wireless/messaging/SmsSender.h"

#include <algorithm>

#include "common/lang/DExceptionBase.h"
#include "win/wireless/messaging/DMessageConnection.h"
#include "win/wireless/messaging/MessagingState.h"

namespace tqm::messaging {

using lang::DExceptionBase;
namespace code = lang::DExceptionCode;

namespace {

struct SendFailure {
  HRESULT result;
  int32_t exceptionCode;
  const char16_t* message;
};

// Invalid arguments, addresses and parameters map to IllegalArgument; network and radio problems
// map to IO.
constexpr SendFailure kSendFailures[] = {
    {E_INVALIDARG, code::IllegalArgument, u"Failed send SMS - error E_INVALIDARG"},
    {SMS_E_INVALIDADDRESS, code::IllegalArgument, u"Failed send SMS - error SMS_E_INVALIDADDRESS"},
    {SMS_E_NETWORKACCESS, code::IO, u"Failed send SMS - error SMS_E_NETWORKACCESS"},
    {SMS_E_NETWORK, code::IO, u"Failed send SMS - error SMS_E_NETWORK"},
    {SMS_E_BADPARAM, code::IllegalArgument, u"Failed send SMS - error SMS_E_BADPARAM"},
    {SMS_E_RADIOUNAVAILABLE, code::IO, u"Failed send SMS - error SMS_E_RADIOUNAVAILABLE"},
};

[[noreturn]] void raiseSendFailure(HRESULT result) {
  for (const SendFailure& failure : kSendFailures)
    if (failure.result == result) throw DExceptionBase(failure.exceptionCode, failure.message);
  // Any result not in the table becomes an IO exception carrying its code in hex.
  throw DExceptionBase(code::IO, u"Failed send SMS - error code %xh", static_cast<int32_t>(result));
}

}  // namespace

void sendTextMessage(const DPtr<DString>& address, const DPtr<DString>& text) {
  MessagingState& s = messagingState();
  // All three calls must be bound; otherwise the function raises before anything is opened.
  if (!s.hasSmsCalls()) lang::throwException(code::IllegalArgument, kMessagingSource, 741);

  SMS_ADDRESS destination{};
  std::u16string_view number = address->view();
  destination.smsatAddressType = SMSAT_UNKNOWN;
  // "+4915..." is sent as "4915..." with the international type, while "0171..." keeps the unknown
  // type and every digit.
  if (!number.empty() && number[0] == u'+') {
    destination.smsatAddressType = SMSAT_INTERNATIONAL;
    number.remove_prefix(1);
  }
  // The record holds 256 units with the terminator: a longer number is refused, not cut.
  if (number.size() >= SMS_MAX_ADDRESS_LENGTH)
    lang::throwException(code::IllegalArgument, kMessagingSource, 741);
  // The record was zero-initialised, so the units after the copied number form its terminator.
  std::copy(number.begin(), number.end(), destination.ptsAddress);
  // The text is sent as raw UTF-16 bytes, so five units of text become ten bytes.
  std::u16string_view body = text->view();

  SMS_HANDLE handle = 0;
  // A handle is opened for each send; failing to open raises IO before anything is sent.
  HRESULT opened = s.smsOpen(SMS_MSGTYPE_TEXT, SMS_MODE_SEND, &handle, nullptr);
  if (FAILED(opened))
    throw DExceptionBase(code::IO, u"Failed open SMS in SMS_MODE_SEND - error code %x",
                         static_cast<int32_t>(opened));

  TEXT_PROVIDER_SPECIFIC_DATA provider{};
  provider.dwMessageOptions = 0;
  provider.psMessageClass = PS_MESSAGE_CLASS1;
  provider.psReplaceOption = PSRO_NONE;
  SMS_MESSAGE_ID id = 0;
  HRESULT sent = s.smsSendMessage(
      handle, nullptr, &destination, nullptr, reinterpret_cast<const BYTE*>(body.data()),
      static_cast<DWORD>(body.size() * sizeof(char16_t)), reinterpret_cast<const BYTE*>(&provider),
      sizeof provider, SMSDE_OPTIMAL, 0, &id);
  // The handle is closed on failure too: a failed send must not leak it.
  s.smsClose(handle);
  // Raised only after the close, so the handle is closed whatever the outcome.
  if (FAILED(sent)) raiseSendFailure(sent);
}

}  // namespace tqm::messaging
