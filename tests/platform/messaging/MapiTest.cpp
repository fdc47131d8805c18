/*
 * Tests the emulated MAPI layer against a ScriptedMessaging scope that supplies stores, messages,
 * scripted failures and a call log. SetUp initialises and logs on. TearDown releases the session,
 * uninitialises and checks that the count of live MAPI buffers is back where it started. The tests
 * go from the stores table to the SMS store, its inbox and contents table, then to advise sinks
 * that hear arrivals.
 */
#include "platform/mapi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/module.h"
#include "support/ScriptedMessaging.h"

namespace {

using platform::EntryId;

// Copies the bytes into an owned EntryId, so they outlive MAPIFreeBuffer of the row set they came
// from.
EntryId bytesOf(const SBinary& binary) { return EntryId(binary.lpb, binary.lpb + binary.cb); }
// The pointer is valid only while the EntryId lives. A temporary such as idOf({'n', 'o'}) lasts to
// the end of the full expression.
const ENTRYID* idOf(const EntryId& id) { return reinterpret_cast<const ENTRYID*>(id.data()); }
ULONG sizeOf(const EntryId& id) { return static_cast<ULONG>(id.size()); }

class MapiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Read before initialising, so the TearDown comparison covers every buffer from logon on.
    buffersBefore = platform::liveMapiBuffers();
    ASSERT_EQ(MAPIInitialize(nullptr), S_OK);
    ASSERT_EQ(MAPILogonEx(0, nullptr, nullptr, 0, &session), S_OK);
  }
  void TearDown() override {
    // Null when a test has already released the session itself.
    if (session) session->Release();
    MAPIUninitialize();
    EXPECT_EQ(platform::liveMapiBuffers(), buffersBefore);
  }

  // A failed open is reported through EXPECT and returns whatever store was set, null if none.
  IMsgStore* openSmsStore() {
    IMsgStore* store = nullptr;
    EXPECT_EQ(session->OpenMsgStore(0, sizeOf(ScriptedMessaging::kSmsStore),
                                    idOf(ScriptedMessaging::kSmsStore), nullptr,
                                    MDB_NO_DIALOG | MAPI_BEST_ACCESS, &store),
              S_OK);
    return store;
  }

  ScriptedMessaging::Scope messaging;
  size_t buffersBefore = 0;
  IMAPISession* session = nullptr;
};

TEST_F(MapiTest, LibrariesLoadOnlyOnDevicesThatHaveThem) {
  // Each library loads and exports its entry point while the script provides it. After
  // messaging.remove, loading fails. sms.dll is tried again at the end to show its removal lasts.
  for (const char16_t* name : {u"sms.dll", u"cemapi.dll"}) {
    HMODULE library = LoadLibraryW(name);
    ASSERT_NE(library, nullptr);
    EXPECT_NE(GetProcAddressW(library, name[0] == u's' ? u"SmsSendMessage" : u"MAPILogonEx"),
              nullptr);
    FreeLibrary(library);
    messaging.remove(name);
    EXPECT_EQ(LoadLibraryW(name), nullptr);
  }
  EXPECT_EQ(LoadLibraryW(u"sms.dll"), nullptr);
}

TEST_F(MapiTest, LogonNeedsInitialize) {
  // Undoes SetUp's initialise; initialising again keeps TearDown's MAPIUninitialize paired.
  MAPIUninitialize();
  IMAPISession* second = nullptr;
  EXPECT_EQ(MAPILogonEx(0, nullptr, nullptr, 0, &second), MAPI_E_NOT_INITIALIZED);
  ASSERT_EQ(MAPIInitialize(nullptr), S_OK);
}

TEST_F(MapiTest, StoresTableListsNamesAndIdsInOrder) {
  IMAPITable* table = nullptr;
  ASSERT_EQ(session->GetMsgStoresTable(MAPI_UNICODE, &table), S_OK);
  SizedSPropTagArray<2> columns{2, {PR_DISPLAY_NAME, PR_ENTRYID}};
  ASSERT_EQ(table->SetColumns(reinterpret_cast<SPropTagArray*>(&columns), 0), S_OK);
  std::vector<std::u16string> names;
  std::vector<EntryId> ids;
  // One row per call until an empty row set marks the end. Every row set, the empty one too, is
  // freed.
  for (;;) {
    SRowSet* rows = nullptr;
    ASSERT_EQ(table->QueryRows(1, 0, &rows), S_OK);
    bool end = rows->cRows == 0;
    if (!end) {
      ASSERT_EQ(rows->aRow[0].cValues, 2u);
      names.push_back(rows->aRow[0].lpProps[0].Value.lpszW);
      ids.push_back(bytesOf(rows->aRow[0].lpProps[1].Value.bin));
    }
    MAPIFreeBuffer(rows);
    if (end) break;
  }
  table->Release();
  EXPECT_EQ(names, (std::vector<std::u16string>{u"ActiveSync", u"SMS"}));
  EXPECT_EQ(ids[1], ScriptedMessaging::kSmsStore);
}

TEST_F(MapiTest, StoreGivesItsInboxAndMarksUnknownProperties) {
  IMsgStore* store = openSmsStore();
  ASSERT_NE(store, nullptr);
  SizedSPropTagArray<2> tags{2, {PR_CE_IPM_INBOX_ENTRYID, PR_SUBJECT}};
  ULONG count = 0;
  SPropValue* values = nullptr;
  // One tag is unknown, so the call returns the warning with both values. The first is the inbox
  // id; the second is a PT_ERROR entry carrying MAPI_E_NOT_FOUND in place of PR_SUBJECT.
  EXPECT_EQ(store->GetProps(reinterpret_cast<SPropTagArray*>(&tags), MAPI_UNICODE, &count, &values),
            MAPI_W_ERRORS_RETURNED);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(values[0].ulPropTag, PR_CE_IPM_INBOX_ENTRYID);
  EXPECT_EQ(bytesOf(values[0].Value.bin), ScriptedMessaging::kInbox);
  EXPECT_EQ(PROP_TYPE(values[1].ulPropTag), PT_ERROR);
  EXPECT_EQ(values[1].Value.err, MAPI_E_NOT_FOUND);

  IUnknown* folder = nullptr;
  ULONG type = 0;
  EXPECT_EQ(store->OpenEntry(values[0].Value.bin.cb, reinterpret_cast<ENTRYID*>(values[0].Value.bin.lpb),
                             nullptr, 0, &type, &folder),
            S_OK);
  EXPECT_EQ(type, MAPI_FOLDER);
  EXPECT_EQ(store->OpenEntry(2, idOf({'n', 'o'}), nullptr, 0, &type, &folder), MAPI_E_NOT_FOUND);
  MAPIFreeBuffer(values);
  folder->Release();

  IMsgStore* missing = nullptr;
  EXPECT_EQ(session->OpenMsgStore(0, 3, idOf({'x', 'y', 'z'}), nullptr, 0, &missing),
            MAPI_E_NOT_FOUND);
  store->Release();
}

TEST_F(MapiTest, ContentsTableSortsByDeliveryTime) {
  // Listed out of time order, so the sort must produce 300, 200, 100.
  messaging->messages = {{u"+111", u"older", {'1'}, ScriptedMessaging::deliveredAt(100), 0},
                         {u"+333", u"newest", {'3'}, ScriptedMessaging::deliveredAt(300), 1},
                         {u"+222", u"middle", {'2'}, ScriptedMessaging::deliveredAt(200), 0}};
  IMsgStore* store = openSmsStore();
  IUnknown* entry = nullptr;
  ULONG type;
  ASSERT_EQ(store->OpenEntry(sizeOf(ScriptedMessaging::kInbox), idOf(ScriptedMessaging::kInbox),
                             nullptr, 2, &type, &entry),
            S_OK);
  auto* folder = static_cast<IMAPIFolder*>(entry);
  IMAPITable* table = nullptr;
  ASSERT_EQ(folder->GetContentsTable(MAPI_UNICODE, &table), S_OK);
  SizedSPropTagArray<3> columns{3, {PR_SUBJECT, PR_SENDER_EMAIL_ADDRESS, PR_MESSAGE_DELIVERY_TIME}};
  ASSERT_EQ(table->SetColumns(reinterpret_cast<SPropTagArray*>(&columns), 0), S_OK);
  // A single sort key, delivery time descending, so the newest comes first.
  SSortOrderSet order{1, 0, 0, {{PR_MESSAGE_DELIVERY_TIME, TABLE_SORT_DESCEND}}};
  ASSERT_EQ(table->SortTable(&order, 0), S_OK);

  SRowSet* rows = nullptr;
  // QueryRows reads from a cursor: 2 rows, then the 1 left although 5 are asked for, then an empty
  // set.
  ASSERT_EQ(table->QueryRows(2, 0, &rows), S_OK);
  ASSERT_EQ(rows->cRows, 2u);
  EXPECT_EQ(std::u16string(rows->aRow[0].lpProps[0].Value.lpszW), u"newest");
  EXPECT_EQ(std::u16string(rows->aRow[0].lpProps[1].Value.lpszW), u"+333");
  // deliveredAt(300) appears in the FILETIME's low part as 300.
  EXPECT_EQ(rows->aRow[0].lpProps[2].Value.ft.dwLowDateTime, 300u);
  EXPECT_EQ(std::u16string(rows->aRow[1].lpProps[0].Value.lpszW), u"middle");
  MAPIFreeBuffer(rows);
  ASSERT_EQ(table->QueryRows(5, 0, &rows), S_OK);
  ASSERT_EQ(rows->cRows, 1u);
  EXPECT_EQ(std::u16string(rows->aRow[0].lpProps[0].Value.lpszW), u"older");
  MAPIFreeBuffer(rows);
  ASSERT_EQ(table->QueryRows(1, 0, &rows), S_OK);
  EXPECT_EQ(rows->cRows, 0u);
  MAPIFreeBuffer(rows);

  // rows still points at the buffer freed above; the second free is detected and reported as an
  // invalid parameter.
  EXPECT_EQ(MAPIFreeBuffer(rows), static_cast<ULONG>(MAPI_E_INVALID_PARAMETER));  // freed twice
  for (IUnknown* object : {static_cast<IUnknown*>(table), entry, static_cast<IUnknown*>(store)})
    object->Release();
}

// Lives on the test's stack, with a count that starts at 1 for the test's own reference; AddRef
// and Release only count. OnNotify checks that each notification is a creation in the inbox and
// records the new entry id and the calling thread.
class CountingSink : public IMAPIAdviseSink {
 public:
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }
  ULONG OnNotify(ULONG count, NOTIFICATION* notifications) override {
    for (ULONG i = 0; i < count; ++i) {
      const OBJECT_NOTIFICATION& object = notifications[i].info.obj;
      EXPECT_EQ(notifications[i].ulEventType, fnevObjectCreated);
      EXPECT_EQ(EntryId(reinterpret_cast<BYTE*>(object.lpParentID),
                        reinterpret_cast<BYTE*>(object.lpParentID) + object.cbParentID),
                ScriptedMessaging::kInbox);
      lastMessage = EntryId(reinterpret_cast<BYTE*>(object.lpEntryID),
                            reinterpret_cast<BYTE*>(object.lpEntryID) + object.cbEntryID);
      notifiedOn = std::this_thread::get_id();
      ++notified;
    }
    return 0;
  }

  // Atomic because the notification path runs on the delivering thread.
  std::atomic<int> references{1};
  std::atomic<int> notified{0};
  EntryId lastMessage;
  std::thread::id notifiedOn;
};

TEST_F(MapiTest, AdvisedSinkHearsArrivalsUntilUnadvised) {
  IMsgStore* store = openSmsStore();
  CountingSink sink;
  ULONG connection = 0;
  ASSERT_EQ(store->Advise(0, nullptr, fnevObjectCreated, &sink, &connection), S_OK);
  // Advise takes its own reference on the sink, and the script starts watching.
  EXPECT_EQ(sink.references, 2);
  EXPECT_TRUE(messaging->watching());

  // The sink runs on the delivering thread during arrive, so once joined the notification has been
  // handled.
  std::thread deliverer([&] { messaging->arrive({'m', '1'}); });
  auto delivererId = deliverer.get_id();
  deliverer.join();
  EXPECT_EQ(sink.notified, 1);
  EXPECT_EQ(sink.notifiedOn, delivererId);
  EXPECT_EQ(sink.lastMessage, (EntryId{'m', '1'}));

  EXPECT_EQ(store->Unadvise(connection), S_OK);
  // Unadvise drops the reference and stops watching. A later arrival returns false, and unadvising
  // the same connection again fails.
  EXPECT_EQ(sink.references, 1);
  EXPECT_FALSE(messaging->watching());
  EXPECT_FALSE(messaging->arrive({'m', '2'}));
  EXPECT_EQ(store->Unadvise(connection), MAPI_E_NOT_FOUND);
  store->Release();
}

TEST_F(MapiTest, FailuresComeFromTheScriptAndReleasesAreRecorded) {
  // The named method now returns the given error, and the out pointer stays null.
  messaging->failAt("IMAPISession::GetMsgStoresTable", MAPI_E_NO_SUPPORT);
  IMAPITable* table = nullptr;
  EXPECT_EQ(session->GetMsgStoresTable(0, &table), MAPI_E_NO_SUPPORT);
  EXPECT_EQ(table, nullptr);
  session->Release();
  // Cleared so TearDown does not release the session a second time.
  session = nullptr;
  // The script logs each call by interface and method name; the last is the release just made.
  auto calls = messaging->calls();
  EXPECT_EQ(calls.back(), "IMAPISession::Release");
}

}  // namespace
