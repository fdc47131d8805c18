/*
 * Tests DMessageConnection against ScriptedMessaging, which logs every messaging-library call by
 * name and scripts failures, message stores, inbox contents, arrivals and send results. The tests
 * cover start-up and shutdown of the message-store session, delivery of arrivals to listeners
 * through the static pollAll, sending with its mapping of library results to exceptions, and inbox
 * reading and searching. Most tests call the static startup before opening connections. TearDown
 * calls shutdown and then checks that MAPIInitialize and MAPIUninitialize calls balance and that
 * the number of live MAPI buffers is back to what it was when the fixture was built.
 */
#include "win/wireless/messaging/DMessageConnection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>

#include "support/DebugCapture.h"
#include "support/ScriptedMessaging.h"

using namespace tqm::messaging;
using tqm::lang::DExceptionBase;
using tqm::lang::DPtr;
using tqm::lang::DString;
namespace code = tqm::lang::DExceptionCode;

namespace {

// Records, in order, each connection it is notified about, so tests can count notifications and
// tell which connection got them. onNotify lets a test run code, such as closing connections, from
// inside a notification.
class RecordingListener : public DMessageListener {
 public:
  void notifyIncomingMessage(DPtr<DMessageConnection> connection) override {
    // Only the raw pointer is kept, and tests use it only to compare with connection.get().
    heard.push_back(connection.get());
    // An empty std::function is skipped, so plain recording needs no callback.
    if (onNotify) onNotify();
  }
  std::vector<DMessageConnection*> heard;
  std::function<void()> onNotify;
};

// The calls from `first` (its first occurrence) to the end.
std::vector<std::string> callsFrom(const std::vector<std::string>& calls, const std::string& first) {
  // If `first` never occurs, find returns end and the result is empty, so the comparison with an
  // expected list fails instead of reading out of range. For example, calls {A, B, C} from B give
  // {B, C}.
  auto start = std::find(calls.begin(), calls.end(), first);
  return std::vector<std::string>(start, calls.end());
}

class DMessageConnectionTest : public ::testing::Test {
 protected:
  // shutdown must run before the checks, because the initialise/uninitialise balance and the
  // buffer count only hold once the connection layer has let go of its session.
  void TearDown() override {
    DMessageConnection::shutdown();
    EXPECT_EQ(messaging->count("MAPIInitialize"), messaging->count("MAPIUninitialize"));
    EXPECT_EQ(platform::liveMapiBuffers(), buffersBefore);
  }

  DPtr<DMessageConnection> open(const char16_t* name = u"sms://+4470:5000") {
    return new DMessageConnection(new DString(name));
  }

  DebugCapture quiet;
  ScriptedMessaging::Scope messaging;
  // Members are initialised in declaration order, so the buffer count is read after the messaging
  // scope and DebugCapture exist, before the test body runs.
  size_t buffersBefore = platform::liveMapiBuffers();
};

// Each case makes one start-up step fail and checks what follows it: everything acquired so far is
// released in reverse order. A failing IMsgStore::Advise releases nothing at once, so that session
// is left for shutdown to release.
TEST_F(DMessageConnectionTest, EveryStartUpFailureUndoesWhatCameBefore) {
  struct Case {
    std::string failing;
    std::vector<std::string> fromFailure;  // the calls of start-up from the failing one on
  } cases[] = {
      {"MAPIInitialize", {"MAPIInitialize"}},
      {"MAPILogonEx", {"MAPILogonEx", "MAPIUninitialize"}},
      {"IMAPISession::GetMsgStoresTable",
       {"IMAPISession::GetMsgStoresTable", "IMAPISession::Release", "MAPIUninitialize"}},
      {"IMAPITable::SetColumns",
       {"IMAPITable::SetColumns", "IMAPITable::Release", "IMAPISession::Release", "MAPIUninitialize"}},
      {"IMAPITable::QueryRows",
       {"IMAPITable::QueryRows", "IMAPITable::Release", "IMAPISession::Release", "MAPIUninitialize"}},
      {"IMAPISession::OpenMsgStore",
       {"IMAPISession::OpenMsgStore", "IMAPISession::Release", "MAPIUninitialize"}},
      {"IMsgStore::GetProps",
       {"IMsgStore::GetProps", "IMsgStore::Release", "IMAPISession::Release", "MAPIUninitialize"}},
      {"IMsgStore::OpenEntry",
       {"IMsgStore::OpenEntry", "MAPIFreeBuffer", "IMsgStore::Release", "IMAPISession::Release",
        "MAPIUninitialize"}},
      {"IMsgStore::Advise", {"IMsgStore::Advise"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    // Each case gets its own scope, so the call list it checks and the failure it scripts belong
    // to that case alone.
    ScriptedMessaging::Scope fresh;
    fresh->failAt(c.failing);
    DMessageConnection::startup();
    EXPECT_EQ(callsFrom(fresh->calls(), c.failing), c.fromFailure);
    // Whichever step fails, no watch for incoming messages is left in place.
    EXPECT_FALSE(fresh->watching());

    // Nothing is reported, and shutdown releases exactly what is left.
    DPtr<RecordingListener> listener = new RecordingListener();
    // The listener sits on a temporary connection. Because start-up failed, the arrival and the
    // poll below must reach no one.
    open()->setMessageListener(listener);
    fresh->arrive({'m'});
    DMessageConnection::pollAll();
    EXPECT_TRUE(listener->heard.empty());
    // Each case shuts down before the next one starts up again. The fixture's TearDown calls
    // shutdown once more at the end.
    DMessageConnection::shutdown();
    // When MAPIInitialize itself fails, that call has no uninitialise to match. Subtracting the
    // bool (1 in that case, 0 otherwise) accounts for it: one initialise call minus 1 expects zero
    // uninitialise calls.
    EXPECT_EQ(fresh->count("MAPIInitialize") - (c.failing == "MAPIInitialize"),
              fresh->count("MAPIUninitialize"));
    EXPECT_EQ(platform::liveMapiBuffers(), buffersBefore);
  }
}

// The lower-case "sms" entry does not count as the SMS store, so start-up reads the table, opens
// no store, releases the session once and installs no watch.
TEST_F(DMessageConnectionTest, StartUpWithoutAnSmsStoreGivesUp) {
  messaging->stores = {{u"sms", {'1'}, {'2'}}, {u"ActiveSync", {'3'}, {}}};  // names are exact
  DMessageConnection::startup();
  EXPECT_EQ(messaging->count("IMAPISession::OpenMsgStore"), 0);
  EXPECT_EQ(messaging->count("IMAPISession::Release"), 1);
  EXPECT_FALSE(messaging->watching());
}

// Two arrivals queued from another thread come out one per pollAll call. The third poll finds
// nothing left, and the notification names the connection that listens.
TEST_F(DMessageConnectionTest, ArrivalsFromAnotherThreadReachListenersOnePerTick) {
  DMessageConnection::startup();
  ASSERT_TRUE(messaging->watching());
  DPtr<DMessageConnection> connection = open();
  DPtr<RecordingListener> listener = new RecordingListener();
  connection->setMessageListener(listener);

  std::thread library([&] {
    messaging->arrive({'m', '1'});
    messaging->arrive({'m', '2'});
  });
  // Joining before the first poll makes both arrivals queued before any polling, so the counts do
  // not depend on timing.
  library.join();
  DMessageConnection::pollAll();
  EXPECT_EQ(listener->heard.size(), 1u);
  DMessageConnection::pollAll();
  EXPECT_EQ(listener->heard.size(), 2u);
  DMessageConnection::pollAll();
  EXPECT_EQ(listener->heard.size(), 2u);
  EXPECT_EQ(listener->heard[0], connection.get());
}

// The pending count is shared by all connections. Arrivals a and b make 2 pending. After the first
// connection closes, one poll gives 1 to the second and leaves 1. Removing the last listener drops
// that one, so re-attaching and polling hears nothing.
TEST_F(DMessageConnectionTest, OnlyTheLastListenerToLeaveClearsTheCount) {
  DMessageConnection::startup();
  DPtr<DMessageConnection> first = open();
  DPtr<DMessageConnection> second = open();
  DPtr<RecordingListener> listener = new RecordingListener();
  first->setMessageListener(listener);
  second->setMessageListener(listener);
  messaging->arrive({'a'});
  messaging->arrive({'b'});

  first->close();
  DMessageConnection::pollAll();  // the second connection still listens and still hears
  ASSERT_EQ(listener->heard.size(), 1u);
  EXPECT_EQ(listener->heard[0], second.get());

  second->setMessageListener(nullptr);  // the last one: the unreported message is dropped
  second->setMessageListener(listener);
  DMessageConnection::pollAll();
  EXPECT_EQ(listener->heard.size(), 1u);

  messaging->arrive({'c'});  // arrivals while nobody listens are not kept
  // Closing the last listening connection drops the pending c, just as clearing its listener did.
  // The arrival d then comes while nobody listens.
  second->close();
  messaging->arrive({'d'});
  second->setMessageListener(listener);
  DMessageConnection::pollAll();
  EXPECT_EQ(listener->heard.size(), 1u);
}

// pollAll must survive a listener closing connections from inside its notification. closer is
// notified once and closes both connections, so `other` is never notified.
TEST_F(DMessageConnectionTest, ListenersMayCloseConnectionsDuringThePoll) {
  DMessageConnection::startup();
  DPtr<DMessageConnection> first = open();
  DPtr<DMessageConnection> second = open();
  DPtr<RecordingListener> closer = new RecordingListener();
  DPtr<RecordingListener> other = new RecordingListener();
  closer->onNotify = [&] {
    first->close();
    second->close();
  };
  first->setMessageListener(closer);
  second->setMessageListener(other);
  // arrive takes bytes, hence the BYTE cast of each char.
  for (char id : {'a', 'b', 'c'}) messaging->arrive({static_cast<BYTE>(id)});
  DMessageConnection::pollAll();
  EXPECT_EQ(closer->heard.size(), 1u);
  EXPECT_TRUE(other->heard.empty());  // closed before its turn came
}

// Without cemapi.dll, start-up cannot watch the store. Setting a listener has no effect, polling
// reports nothing, and receive and findMessage return null, yet sending still works through the
// SMS library.
TEST_F(DMessageConnectionTest, WithoutTheMessagingLibraryListenersAreIgnoredAndSendingWorks) {
  messaging.remove(u"cemapi.dll");
  DMessageConnection::startup();
  DPtr<DMessageConnection> connection = open();
  DPtr<RecordingListener> listener = new RecordingListener();
  connection->setMessageListener(listener);
  EXPECT_FALSE(connection->hasListener());
  DMessageConnection::pollAll();
  EXPECT_EQ(connection->receive(), nullptr);
  EXPECT_EQ(connection->findMessage(new DString(u"*"), 0), nullptr);

  // getAddress returns "+4470:5000". The sent record drops only the leading "+", and the "+"
  // selects SMSAT_INTERNATIONAL.
  DPtr<DMessage> message = connection->newMessage(new DString(u"text"), connection->getAddress());
  message->setPayloadText(new DString(u"hello"));
  connection->send(message);
  ASSERT_EQ(messaging->sent.size(), 1u);
  // The address goes unchanged apart from its "+": the port stays in it.
  EXPECT_EQ(messaging->sent[0].address, u"4470:5000");
  EXPECT_EQ(messaging->sent[0].addressType, SMSAT_INTERNATIONAL);
}

// An address without "+" is sent as SMSAT_UNKNOWN and unchanged. The text, including the non-ASCII
// é, passes through as is. The provider data carries no options, message class 1 and no replace
// option, and the encoding is left to the library as optimal.
TEST_F(DMessageConnectionTest, SendingMapsTheMessageAndTheLibraryResults) {
  DMessageConnection::startup();
  DPtr<DMessageConnection> connection = open(u"sms://5550100");
  DPtr<DMessage> message = connection->newMessage(nullptr, connection->getAddress());
  message->setPayloadText(new DString(u"h\u00e9"));
  connection->send(message);
  ASSERT_EQ(messaging->sent.size(), 1u);
  const platform::OutgoingSms& sent = messaging->sent[0];
  EXPECT_EQ(sent.addressType, SMSAT_UNKNOWN);
  EXPECT_EQ(sent.address, u"5550100");
  EXPECT_EQ(sent.text, u"h\u00e9");
  // The assert stops the test before the memcpy below when the provider data has a different size.
  ASSERT_EQ(sent.providerData.size(), 164u);
  TEXT_PROVIDER_SPECIFIC_DATA provider;
  std::memcpy(&provider, sent.providerData.data(), sizeof provider);
  EXPECT_EQ(provider.dwMessageOptions, 0u);
  EXPECT_EQ(provider.psMessageClass, PS_MESSAGE_CLASS1);
  EXPECT_EQ(provider.psReplaceOption, PSRO_NONE);
  EXPECT_EQ(sent.encoding, SMSDE_OPTIMAL);

  // Argument, address and parameter errors become IllegalArgument, while network and radio errors
  // become IO. A known code is named in the message; a code with no name is printed in upper-case
  // hexadecimal followed by "h".
  struct Case {
    HRESULT result;
    int32_t code;
    std::u16string message;
  } cases[] = {
      {E_INVALIDARG, code::IllegalArgument, u"Failed send SMS - error E_INVALIDARG"},
      {SMS_E_INVALIDADDRESS, code::IllegalArgument, u"Failed send SMS - error SMS_E_INVALIDADDRESS"},
      {SMS_E_NETWORKACCESS, code::IO, u"Failed send SMS - error SMS_E_NETWORKACCESS"},
      {SMS_E_NETWORK, code::IO, u"Failed send SMS - error SMS_E_NETWORK"},
      {SMS_E_BADPARAM, code::IllegalArgument, u"Failed send SMS - error SMS_E_BADPARAM"},
      {SMS_E_RADIOUNAVAILABLE, code::IO, u"Failed send SMS - error SMS_E_RADIOUNAVAILABLE"},
      {static_cast<HRESULT>(0x82000999), code::IO, u"Failed send SMS - error code 82000999h"},
  };
  for (const Case& c : cases) {
    messaging->sendResult = c.result;
    // The SmsClose count is taken before each send, so every failing send must close exactly one
    // handle.
    int closes = messaging->count("SmsClose");
    try {
      connection->send(message);
      ADD_FAILURE() << "no exception for " << c.result;
    } catch (const DExceptionBase& e) {
      EXPECT_EQ(e.code, c.code);
      EXPECT_EQ(std::u16string(e.message), c.message);
    }
    EXPECT_EQ(messaging->count("SmsClose"), closes + 1);  // the handle is not leaked
  }

  messaging->sendResult = S_OK;
  // A failed SmsOpen is raised as IO with a message naming the open mode. Its code is printed in
  // lower-case hexadecimal with no trailing "h", unlike send failures.
  messaging->failAt("SmsOpen", static_cast<HRESULT>(0x8000FFFF));
  try {
    connection->send(message);
    ADD_FAILURE();
  } catch (const DExceptionBase& e) {
    EXPECT_EQ(e.code, code::IO);
    EXPECT_EQ(std::u16string(e.message), u"Failed open SMS in SMS_MODE_SEND - error code 8000ffff");
  }
}

// "+" followed by 255 digits (256 characters) is sent as a 255-character address once the "+" is
// dropped. One more digit is refused with IllegalArgument, so only one message is ever sent.
TEST_F(DMessageConnectionTest, AddressesTheRecordCannotHoldAreRefused) {
  DMessageConnection::startup();
  DPtr<DMessageConnection> connection = open();
  DPtr<DMessage> message = connection->newMessage(nullptr, nullptr);
  message->setPayloadText(new DString(u"x"));
  for (auto [length, accepted] : {std::pair{255, true}, {256, false}}) {
    std::u16string address = u"+";
    address.append(static_cast<size_t>(length), u'1');
    message->setAddress(new DString(address.c_str()));
    // raised stays 0 when send does not throw, so 0 stands for an accepted address.
    int32_t raised = 0;
    try {
      connection->send(message);
    } catch (const DExceptionBase& e) {
      raised = e.code;
    }
    EXPECT_EQ(raised, accepted ? 0 : code::IllegalArgument) << length;
  }
  EXPECT_EQ(messaging->sent.size(), 1u);
  EXPECT_EQ(messaging->sent[0].address.size(), 255u);
}

// Without sms.dll, sending raises IllegalArgument, even though the message has an address and a
// payload.
TEST_F(DMessageConnectionTest, WithoutTheSmsLibrarySendingRaises) {
  messaging.remove(u"sms.dll");
  DMessageConnection::startup();
  DPtr<DMessageConnection> connection = open();
  DPtr<DMessage> message = connection->newMessage(nullptr, new DString(u"1"));
  message->setPayloadText(new DString(u"x"));
  try {
    connection->send(message);
    ADD_FAILURE();
  } catch (const DExceptionBase& e) {
    EXPECT_EQ(e.code, code::IllegalArgument);
  }
}

// The inbox is given out of delivery order. Newest first, the order is 300 (back\slash), 200 (code
// 5678), 100 (code 1234). receive returns the newest, and findMessage returns the newest match. A
// limit of 2 stops before "code 1234", which is third; a limit of 3 reaches it, and 0 sets no
// stop, as "code ?234" shows.
TEST_F(DMessageConnectionTest, InboxReadsNewestFirstAndMatchesPatterns) {
  messaging->messages = {{u"+1", u"code 1234", {'1'}, ScriptedMessaging::deliveredAt(100), 0},
                         {u"+3", u"back\\slash", {'3'}, ScriptedMessaging::deliveredAt(300), 0},
                         {u"+2", u"code 5678", {'2'}, ScriptedMessaging::deliveredAt(200), 0}};
  DMessageConnection::startup();
  DPtr<DMessageConnection> connection = open();
  DPtr<DMessage> newest = connection->receive();
  ASSERT_NE(newest, nullptr);
  EXPECT_EQ(newest->getAddress()->view(), u"+3");
  EXPECT_EQ(newest->getPayloadText()->view(), u"back\\slash");

  struct Case {
    const char16_t* pattern;
    int32_t limit;
    const char16_t* expected;  // null: no match
  } cases[] = {
      {u"*", 0, u"back\\slash"},      {u"code *", 0, u"code 5678"},
      {u"code ?234", 0, u"code 1234"}, {u"code 1*", 2, nullptr},
      {u"code 1*", 3, u"code 1234"},   {u"back\\slash", 0, u"back\\slash"},  // "\" is ordinary
      {u"back\\*", 0, u"back\\slash"},  {u"nothing", -1, nullptr},
  };
  for (const Case& c : cases) {
    DPtr<DMessage> found = connection->findMessage(new DString(c.pattern), c.limit);
    if (!c.expected) {
      EXPECT_EQ(found, nullptr) << "limit " << c.limit;
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->getPayloadText()->view(), c.expected);
    }
  }
  // With the inbox emptied, receive returns null instead of an older result.
  messaging->messages.clear();
  EXPECT_EQ(connection->receive(), nullptr);
}

TEST_F(DMessageConnectionTest, ConnectionKeepsTheAddressAfterItsSlashes) {
  EXPECT_EQ(open(u"sms://+4470:5000")->getAddress()->view(), u"+4470:5000");
  EXPECT_EQ(open(u"sms://")->getAddress()->view(), u"");
  EXPECT_EQ(open()->getState(), 0);
}

}  // namespace
