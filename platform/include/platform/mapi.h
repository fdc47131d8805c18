#pragma once
// The platform's messaging library ("cemapi.dll"): logon, message stores, folders, contents
// tables and advise notifications, as far as the runtime reads the SMS inbox with them. The
// library is a module of the stand-in, present only when the device profile lists it; callers
// reach the four functions through GetProcAddressW and the rest through the objects. Behind
// them is the messaging backend (messaging.h).
//
// Every block handed out (property values, row sets) is one allocation, freed whole by
// MAPIFreeBuffer.
#include <cstdint>

#include "platform/hresult.h"
#include "platform/time.h"
#include "platform/wintypes.h"

using ULONG = uint32_t;
using ULONG_PTR = uintptr_t;

struct IID;

struct ENTRYID {
  BYTE abFlags[4];
  BYTE ab[1];
};

struct SBinary {
  ULONG cb;
  BYTE* lpb;
};

struct SPropValue {
  ULONG ulPropTag;
  ULONG dwAlignPad;
  union {
    LONG l;
    ULONG ul;
    LONG err;  // a value of type PT_ERROR: why the property is missing
    WCHAR* lpszW;
    SBinary bin;
    FILETIME ft;
  } Value;
};

struct SPropTagArray {
  ULONG cValues;
  ULONG aulPropTag[1];
};

// An SPropTagArray of a fixed count, to be passed as one.
template <ULONG Count>
struct SizedSPropTagArray {
  ULONG cValues = Count;
  ULONG aulPropTag[Count];
};

struct SRow {
  ULONG ulAdrEntryPad;
  ULONG cValues;
  SPropValue* lpProps;
};

struct SRowSet {
  ULONG cRows;
  SRow aRow[1];
};

struct SSortOrder {
  ULONG ulPropTag;
  ULONG ulOrder;
};

struct SSortOrderSet {
  ULONG cSorts;
  ULONG cCategories;
  ULONG cExpanded;
  SSortOrder aSort[1];
};

struct OBJECT_NOTIFICATION {
  ULONG cbEntryID;
  ENTRYID* lpEntryID;
  ULONG ulObjType;
  ULONG cbParentID;
  ENTRYID* lpParentID;
  ULONG cbOldID;
  ENTRYID* lpOldID;
  ULONG cbOldParentID;
  ENTRYID* lpOldParentID;
};

struct NOTIFICATION {
  ULONG ulEventType;
  ULONG ulAlignPad;
  union {
    OBJECT_NOTIFICATION obj;
  } info;
};

inline constexpr ULONG PROP_TYPE(ULONG tag) { return tag & 0xFFFF; }
inline constexpr ULONG PROP_ID(ULONG tag) { return tag >> 16; }
inline constexpr ULONG PROP_TAG(ULONG type, ULONG id) { return (id << 16) | type; }

inline constexpr ULONG PT_LONG = 0x0003;
inline constexpr ULONG PT_ERROR = 0x000A;
inline constexpr ULONG PT_UNICODE = 0x001F;
inline constexpr ULONG PT_SYSTIME = 0x0040;
inline constexpr ULONG PT_BINARY = 0x0102;

inline constexpr ULONG PR_ENTRYID = 0x0FFF0102;
inline constexpr ULONG PR_DISPLAY_NAME = 0x3001001F;
inline constexpr ULONG PR_SUBJECT = 0x0037001F;
inline constexpr ULONG PR_SENDER_EMAIL_ADDRESS = 0x0C1F001F;
inline constexpr ULONG PR_MESSAGE_DELIVERY_TIME = 0x0E060040;
inline constexpr ULONG PR_MESSAGE_FLAGS = 0x0E070003;
inline constexpr ULONG PR_CE_IPM_INBOX_ENTRYID = 0x81060102;

inline constexpr ULONG MAPI_UNICODE = 0x80000000;
inline constexpr ULONG MDB_NO_DIALOG = 0x00000001;
inline constexpr ULONG MAPI_BEST_ACCESS = 0x00000010;
inline constexpr ULONG TABLE_SORT_ASCEND = 0;
inline constexpr ULONG TABLE_SORT_DESCEND = 1;

inline constexpr ULONG fnevObjectCreated = 0x00000004;

inline constexpr ULONG MAPI_STORE = 1;
inline constexpr ULONG MAPI_FOLDER = 3;
inline constexpr ULONG MAPI_MESSAGE = 5;

inline constexpr HRESULT MAPI_E_NO_SUPPORT = static_cast<HRESULT>(0x80040102);
inline constexpr HRESULT MAPI_E_NOT_FOUND = static_cast<HRESULT>(0x8004010F);
inline constexpr HRESULT MAPI_E_NOT_INITIALIZED = static_cast<HRESULT>(0x80040605);
inline constexpr HRESULT MAPI_E_INVALID_PARAMETER = E_INVALIDARG;
inline constexpr HRESULT MAPI_W_ERRORS_RETURNED = 0x00040380;

struct IUnknown {
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

struct IMAPITable : IUnknown {
  virtual HRESULT SetColumns(const SPropTagArray* columns, ULONG flags) = 0;
  virtual HRESULT SortTable(const SSortOrderSet* order, ULONG flags) = 0;
  // The next `rowCount` rows from the cursor; a set of 0 rows at the end.
  virtual HRESULT QueryRows(LONG rowCount, ULONG flags, SRowSet** rows) = 0;

 protected:
  ~IMAPITable() = default;
};

struct IMAPIFolder : IUnknown {
  virtual HRESULT GetContentsTable(ULONG flags, IMAPITable** table) = 0;

 protected:
  ~IMAPIFolder() = default;
};

// Implemented by the caller; called on a thread of the library.
struct IMAPIAdviseSink : IUnknown {
  virtual ULONG OnNotify(ULONG count, NOTIFICATION* notifications) = 0;

 protected:
  ~IMAPIAdviseSink() = default;
};

struct IMsgStore : IUnknown {
  virtual HRESULT GetProps(const SPropTagArray* tags, ULONG flags, ULONG* count,
                           SPropValue** values) = 0;
  // Opens the folder of `entryId` (the inbox); `object` is an IMAPIFolder.
  virtual HRESULT OpenEntry(ULONG entryIdSize, const ENTRYID* entryId, const IID* iface,
                            ULONG flags, ULONG* objectType, IUnknown** object) = 0;
  virtual HRESULT Advise(ULONG entryIdSize, const ENTRYID* entryId, ULONG eventMask,
                         IMAPIAdviseSink* sink, ULONG* connection) = 0;
  // Returns once no notification of that connection is running any more.
  virtual HRESULT Unadvise(ULONG connection) = 0;

 protected:
  ~IMsgStore() = default;
};

struct IMAPISession : IUnknown {
  virtual HRESULT GetMsgStoresTable(ULONG flags, IMAPITable** table) = 0;
  virtual HRESULT OpenMsgStore(ULONG_PTR uiParam, ULONG entryIdSize, const ENTRYID* entryId,
                               const IID* iface, ULONG flags, IMsgStore** store) = 0;

 protected:
  ~IMAPISession() = default;
};

HRESULT MAPIInitialize(LPVOID init);
void MAPIUninitialize();
HRESULT MAPILogonEx(ULONG_PTR uiParam, WCHAR* profileName, WCHAR* password, ULONG flags,
                    IMAPISession** session);
ULONG MAPIFreeBuffer(LPVOID buffer);
