#pragma once
// The platform's SMS library ("sms.dll"): the calls that send a text message. The library is a
// module of the stand-in, present only when the device profile lists it; callers reach these
// functions through GetProcAddressW. Behind them is the messaging backend (messaging.h).
#include "platform/hresult.h"
#include "platform/time.h"
#include "platform/wintypes.h"

using SMS_HANDLE = DWORD;
using SMS_MESSAGE_ID = DWORD;

inline constexpr DWORD SMS_MODE_RECEIVE = 1;
inline constexpr DWORD SMS_MODE_SEND = 2;
inline constexpr const WCHAR* SMS_MSGTYPE_TEXT = u"Microsoft Text SMS Protocol";

inline constexpr int SMS_MAX_ADDRESS_LENGTH = 256;

enum SMS_ADDRESS_TYPE : DWORD {
  SMSAT_UNKNOWN = 0,
  SMSAT_INTERNATIONAL = 1,
  SMSAT_NATIONAL = 2,
};

struct SMS_ADDRESS {
  SMS_ADDRESS_TYPE smsatAddressType;
  WCHAR ptsAddress[SMS_MAX_ADDRESS_LENGTH];
};

enum SMS_DATA_ENCODING : DWORD {
  SMSDE_OPTIMAL = 0,
  SMSDE_GSM = 1,
  SMSDE_UCS2 = 2,
};

enum PROVIDER_SPECIFIC_MESSAGE_CLASS : DWORD {
  PS_MESSAGE_CLASS0 = 0,
  PS_MESSAGE_CLASS1 = 1,
  PS_MESSAGE_CLASS2 = 2,
  PS_MESSAGE_CLASS3 = 3,
};

enum PROVIDER_SPECIFIC_REPLACE_OPTION : DWORD {
  PSRO_NONE = 0,
};

// Provider data of the text protocol: 164 bytes, of which the leading options are read.
struct TEXT_PROVIDER_SPECIFIC_DATA {
  DWORD dwMessageOptions;
  PROVIDER_SPECIFIC_MESSAGE_CLASS psMessageClass;
  PROVIDER_SPECIFIC_REPLACE_OPTION psReplaceOption;
  BYTE reserved[152];
};
static_assert(sizeof(TEXT_PROVIDER_SPECIFIC_DATA) == 164);

inline constexpr HRESULT SMS_E_INVALIDADDRESS = static_cast<HRESULT>(0x82000107);
inline constexpr HRESULT SMS_E_NETWORKACCESS = static_cast<HRESULT>(0x82000203);
inline constexpr HRESULT SMS_E_NETWORK = static_cast<HRESULT>(0x82000204);
inline constexpr HRESULT SMS_E_BADPARAM = static_cast<HRESULT>(0x82000208);
inline constexpr HRESULT SMS_E_RADIOUNAVAILABLE = static_cast<HRESULT>(0x8200020D);

HRESULT SmsOpen(const WCHAR* protocol, DWORD modes, SMS_HANDLE* handle,
                HANDLE* messageAvailableEvent);
// Sends `data` (UTF-16 text of `dataSize` bytes) to `destination`.
HRESULT SmsSendMessage(SMS_HANDLE handle, const SMS_ADDRESS* smscAddress,
                       const SMS_ADDRESS* destination, const SYSTEMTIME* validityPeriod,
                       const BYTE* data, DWORD dataSize, const BYTE* providerData,
                       DWORD providerDataSize, SMS_DATA_ENCODING encoding, DWORD options,
                       SMS_MESSAGE_ID* messageId);
HRESULT SmsClose(SMS_HANDLE handle);
HRESULT SmsGetSMSC(SMS_ADDRESS* smscAddress);
