// Reading the messaging library's tables: the message stores and the SMS inbox.
#include "win/wireless/messaging/InboxReader.h"

#include "common/lang/DString.h"
#include "common/lang/Wildcard.h"
#include "win/wireless/messaging/DMAPIEntry.h"
#include "win/wireless/messaging/MessagingState.h"

namespace tqm::messaging {

using lang::DbyteArray;
using lang::DObjectArray;
using lang::DPtr;
using lang::DString;

namespace {

// A byte-for-byte copy, so the entry id stays usable after the row buffer is freed.
DPtr<DbyteArray> copyOf(const SBinary& binary) {
  DPtr<DbyteArray> bytes = new DbyteArray(static_cast<int32_t>(binary.cb));
  for (ULONG i = 0; i < binary.cb; ++i) bytes->data[i] = static_cast<int8_t>(binary.lpb[i]);
  return bytes;
}

// The sender's address becomes the message address and the subject becomes its text. Any other
// column is ignored, and a missing column leaves that field null.
DPtr<DMessage> messageOf(const SRow& row) {
  DPtr<DMessage> message = new DMessage();
  for (ULONG i = 0; i < row.cValues; ++i) {
    const SPropValue& value = row.lpProps[i];
    if (value.ulPropTag == PR_SENDER_EMAIL_ADDRESS)
      message->setAddress(new DString(value.Value.lpszW));
    else if (value.ulPropTag == PR_SUBJECT)
      message->setPayloadText(new DString(value.Value.lpszW));
  }
  return message;
}

// The contents table of the inbox with `columns`, newest first; null on any failure.
template <ULONG Count>
IMAPITable* openInboxTable(const SizedSPropTagArray<Count>& columns) {
  MessagingState& s = messagingState();
  IMAPITable* table = nullptr;
  // Fails without an open inbox folder, which is null when start-up did not open the inbox or
  // after shutdown.
  if (!s.inboxFolder || FAILED(s.inboxFolder->GetContentsTable(MAPI_UNICODE, &table)) || !table)
    return nullptr;
  // Sorted by delivery time, descending, so the first row read is the newest message.
  SSortOrderSet newestFirst{1, 0, 0, {{PR_MESSAGE_DELIVERY_TIME, TABLE_SORT_DESCEND}}};
  if (FAILED(table->SetColumns(reinterpret_cast<const SPropTagArray*>(&columns), 0)) ||
      FAILED(table->SortTable(&newestFirst, 0))) {
    // Released here on failure, so the caller only ever releases a table it was given.
    table->Release();
    return nullptr;
  }
  return table;
}

// The next row of `table` as a message; null at the end or on a failure.
DPtr<DMessage> nextMessage(IMAPITable* table) {
  SRowSet* rows = nullptr;
  if (FAILED(table->QueryRows(1, 0, &rows)) || !rows) return nullptr;
  // An empty row set marks the end of the table.
  DPtr<DMessage> message = rows->cRows > 0 ? messageOf(rows->aRow[0]) : nullptr;
  // The row set is freed whether or not it held a row.
  messagingState().mapiFreeBuffer(rows);
  return message;
}

// Every reading session initialises the library and ends it again.
class MapiUse {
 public:
  // Initialises only when all four library calls are bound. m_active records whether an
  // uninitialise is owed, so the destructor ends exactly the sessions that started.
  MapiUse() {
    MessagingState& s = messagingState();
    m_active = s.hasMapiCalls() && SUCCEEDED(s.mapiInitialize(nullptr));
  }
  ~MapiUse() {
    if (m_active) messagingState().mapiUninitialize();
  }
  // Not copyable, so one initialisation is never ended twice.
  MapiUse(const MapiUse&) = delete;
  MapiUse& operator=(const MapiUse&) = delete;
  explicit operator bool() const { return m_active; }

 private:
  bool m_active;
};

}  // namespace

// Reads one row per query until an empty row set comes back. A failed query or column set ends the
// list early, and a failed table yields an empty array rather than null.
DPtr<DObjectArray> listMessageStores(IMAPISession* session) {
  util::DVector entries;
  IMAPITable* table = nullptr;
  if (SUCCEEDED(session->GetMsgStoresTable(MAPI_UNICODE, &table)) && table) {
    SizedSPropTagArray<2> columns{2, {PR_DISPLAY_NAME, PR_ENTRYID}};
    if (SUCCEEDED(table->SetColumns(reinterpret_cast<const SPropTagArray*>(&columns), 0))) {
      for (;;) {
        SRowSet* rows = nullptr;
        if (FAILED(table->QueryRows(1, 0, &rows)) || !rows) break;
        bool end = rows->cRows == 0;
        if (!end) {
          DPtr<DMAPIEntry> entry = new DMAPIEntry();
          const SRow& row = rows->aRow[0];
          for (ULONG i = 0; i < row.cValues; ++i) {
            const SPropValue& value = row.lpProps[i];
            if (value.ulPropTag == PR_DISPLAY_NAME) entry->displayName = new DString(value.Value.lpszW);
            if (value.ulPropTag == PR_ENTRYID) entry->entryId = copyOf(value.Value.bin);
          }
          entries.addElement(entry);
        }
        messagingState().mapiFreeBuffer(rows);
        // The row set is freed before leaving the loop, the empty last one included.
        if (end) break;
      }
    }
    table->Release();
  }
  DPtr<DObjectArray> list = new DObjectArray(entries.size());
  entries.copyInto(list);
  return list;
}

DPtr<DMessage> newestInboxMessage() {
  MapiUse use;
  if (!use) return nullptr;
  // Entry id, delivery time and flags are fetched, but messageOf uses only the sender and the
  // subject.
  static const SizedSPropTagArray<5> columns{
      5, {PR_SENDER_EMAIL_ADDRESS, PR_SUBJECT, PR_ENTRYID, PR_MESSAGE_DELIVERY_TIME, PR_MESSAGE_FLAGS}};
  IMAPITable* table = openInboxTable(columns);
  if (!table) return nullptr;
  DPtr<DMessage> message = nextMessage(table);
  table->Release();
  return message;
}

// Reads rows newest first and stops at the first match, so it returns the newest matching message.
// A limit of 3 reads at most three rows; a limit of 0 reads to the end.
DPtr<DMessage> findInboxMessage(const DPtr<DString>& pattern, int32_t limit) {
  MapiUse use;
  if (!use || !pattern) return nullptr;
  static const SizedSPropTagArray<4> columns{
      4, {PR_SENDER_EMAIL_ADDRESS, PR_SUBJECT, PR_ENTRYID, PR_MESSAGE_DELIVERY_TIME}};
  IMAPITable* table = openInboxTable(columns);
  if (!table) return nullptr;
  DPtr<DMessage> found;
  for (int32_t read = 0; limit <= 0 || read < limit; ++read) {
    DPtr<DMessage> message = nextMessage(table);
    if (!message) break;
    // A message without text never matches.
    DPtr<DString> text = message->getPayloadText();
    // A zero result from fnmatch means the text matches the pattern.
    if (text && lang::fnmatch(pattern->text(), text->text(), lang::kFnmatchNoEscape) == 0) {
      found = message;
      break;
    }
  }
  table->Release();
  return found;
}

}  // namespace tqm::messaging
