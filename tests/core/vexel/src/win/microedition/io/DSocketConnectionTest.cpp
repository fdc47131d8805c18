/*
 * Exercises DSocketConnection against loopback peers. Addresses are parsed and range-checked when
 * opened, and the connect then proceeds without blocking the caller. The tests poll getState,
 * which reads 1 while connecting, 2 once the peer has accepted, and 0 after close, refusal or a
 * receive failure. Reads and available never wait, and they are also what notice a peer's close or
 * reset. Bytes already received stay readable, and the stream wrappers share the connection's
 * state.
 */
#include "win/microedition/io/DSocketConnection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/DebugCapture.h"
#include "support/FakeClockScope.h"
#include "support/LoopbackServer.h"
#include "support/Patience.h"
#include "support/Thrown.h"
#include "win/microedition/io/DSocketStreams.h"

using namespace std::chrono_literals;
using namespace tqm::io;
using tqm::lang::DExceptionBase;
namespace code = tqm::lang::DExceptionCode;

namespace {

DPtr<DSocketConnection> openTo(const std::u16string& host, uint16_t port) {
  std::u16string name = u"socket://" + host + u":";
  for (char c : std::to_string(port)) name += static_cast<char16_t>(c);
  return DSocketConnection::open(new DString(name.c_str()), 3, false);
}

class DSocketConnectionTest : public ::testing::Test {
 protected:
  DPtr<DSocketConnection> connected() {
    DPtr<DSocketConnection> connection = openTo(u"127.0.0.1", server.port());
    // Accepts before waiting so the connect can complete; connected() returns only once state 2
    // has been seen.
    peer = server.accept();
    EXPECT_TRUE(peer.valid());
    EXPECT_TRUE(loopback::eventually([&] { return connection->getState() == 2; }));
    return connection;
  }

  DebugCapture quiet;
  loopback::Server server;
  loopback::Peer peer;
};

TEST_F(DSocketConnectionTest, AddressesAreCheckedBeforeConnecting) {
  struct Case {
    const char16_t* name;
    int32_t code;
  } cases[] = {
      {u"socket://host", code::IllegalArgument},     {u"socket://:80", code::IllegalArgument},
      {u"socket://host:http", code::NumberFormat},   {u"socket://host:", code::NumberFormat},
      {u"socket://host:0", code::IllegalArgument},   {u"socket://host:65536", code::IllegalArgument},
      {u"socket://host:-1", code::IllegalArgument},  {u"socket://host:131073", code::IllegalArgument},
      {u"http://host:80", code::IllegalArgument},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    EXPECT_EQ(raised([&] { DSocketConnection::open(new DString(c.name), 3, false); }), c.code);
  }
}

TEST_F(DSocketConnectionTest, ConnectsByDottedAddressAndByName) {
  for (const char16_t* host : {u"127.0.0.1", u"localhost"}) {
    DPtr<DSocketConnection> connection = openTo(host, server.port());
    EXPECT_EQ(connection->getHost()->view(), host);
    EXPECT_EQ(connection->getPort(), server.port());
    loopback::Peer accepted = server.accept();
    EXPECT_TRUE(accepted.valid());
    EXPECT_TRUE(loopback::eventually([&] { return connection->getState() == 2; }));
  }
}

TEST_F(DSocketConnectionTest, ConnectingStateRefusesWritesAndCloseIsPrompt) {
  loopback::Unresponsive slow;
  DPtr<DSocketConnection> connection = openTo(u"127.0.0.1", slow.port());
  // Against the unresponsive peer the connect is still pending, at state 1, after 100 ms.
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(connection->getState(), 1);
  int8_t byte = 'x';
  EXPECT_EQ(raised([&] { connection->write(&byte, 1); }), code::IO);
  EXPECT_EQ(raised([&] { connection->read(&byte, 1); }), code::IO);  // nothing can arrive yet

  // The connect would wait for the peer for minutes: the close must cut it short, not wait for
  // it first. On a clock that stands still, a wait with a limit never runs out and a sleep shows.
  FakeClockScope still;
  ASSERT_TRUE(returns([&] { connection->close(); }));
  // Any sleep inside close would advance the fake clock, so zero elapsed microseconds shows close
  // neither slept nor waited out the connect.
  EXPECT_EQ(still.clock().elapsedMicroseconds(), 0u) << "the close slept";
  EXPECT_EQ(connection->getState(), 0);
}

TEST_F(DSocketConnectionTest, RefusedPortEndsInStateZero) {
  DPtr<DSocketConnection> connection = openTo(u"127.0.0.1", loopback::refusedPort());
  EXPECT_TRUE(loopback::eventually([&] { return connection->getState() == 0; }));
  int8_t byte;
  // A refused connect reads as end of data (-1), while writing still raises IO.
  EXPECT_EQ(connection->read(&byte, 1), -1);
  EXPECT_EQ(raised([&] { connection->write(&byte, 1); }), code::IO);
}

TEST_F(DSocketConnectionTest, LargeWritesArriveWholeAndInOrder) {
  DPtr<DSocketConnection> connection = connected();
  DPtr<DOutputStream> out = connection->openOutputStream();
  std::string expected;
  for (int32_t size : {3000, 5000, 1, 9000, 2}) {
    DPtr<tqm::lang::DbyteArray> block = new tqm::lang::DbyteArray(size);
    // The letter pattern continues across blocks, so a lost, repeated or reordered block changes
    // the received string; the total is 17003 bytes plus '!'.
    for (int32_t i = 0; i < size; ++i) block->data[i] = static_cast<int8_t>('a' + (expected.size() + i) % 26);
    expected.append(reinterpret_cast<char*>(block->data), static_cast<size_t>(size));
    out->write(block);
  }
  out->write(static_cast<int32_t>('!'));
  expected += '!';
  EXPECT_EQ(peer.receive(expected.size()), expected);
  int8_t none = 0;
  EXPECT_EQ(connection->write(&none, 0), 0);
}

TEST_F(DSocketConnectionTest, ReadsNeverWaitAndBytesOutliveThePeer) {
  DPtr<DSocketConnection> connection = connected();
  DPtr<DInputStream> in = connection->openInputStream();
  EXPECT_EQ(in->read(), -1);  // open, but nothing has arrived
  peer.send("hello");
  peer.close();
  // Only a poll of the application's thread notices the close.
  ASSERT_TRUE(loopback::eventually([&] {
    in->available();
    return connection->getState() == 0;
  }));
  EXPECT_EQ(connection->getReceiveStatus(), DSocketConnection::kPeerClosed);
  // The five bytes received before the close stay buffered and readable after state 0.
  EXPECT_EQ(in->available(), 5);
  DPtr<tqm::lang::DbyteArray> bytes = new tqm::lang::DbyteArray(8);
  // Reads 3 bytes into offsets 1 to 3 of the array.
  EXPECT_EQ(in->read(bytes, 1, 3), 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes->data) + 1, 3), "hel");
  EXPECT_EQ(in->read(), 'l');
  EXPECT_EQ(in->read(), 'o');
  EXPECT_EQ(in->read(), -1);
  EXPECT_EQ(in->read(bytes), -1);
  // Offset 6 plus length 3 exceeds the 8-byte array; the bounds error is raised even at end of
  // data.
  EXPECT_EQ(raised([&] { in->read(bytes, 6, 3); }), code::IndexOutOfBounds);
}

TEST_F(DSocketConnectionTest, DataStreamsRoundTripThroughThePeer) {
  DPtr<DSocketConnection> connection = connected();
  DPtr<DDataOutputStream> out = connection->openDataOutputStream();
  out->writeInt(0x01020304);
  out->writeUTF(u"h\u00e9");
  // 4 bytes for the int, 2 for writeUTF's length prefix and 3 for the encoded text, 9 in all.
  std::string sent = peer.receive(4 + 2 + 3);
  EXPECT_EQ(sent, std::string("\x01\x02\x03\x04\x00\x03h\xc3\xa9", 9));
  // Echoing the bytes back checks the readers against exactly what the writers produced.
  peer.send(sent);
  DPtr<DDataInputStream> in = connection->openDataInputStream();
  ASSERT_TRUE(loopback::eventually([&] { return in->available() == 9; }));
  EXPECT_EQ(in->readInt(), 0x01020304);
  EXPECT_EQ(in->readUTF()->view(), u"h\u00e9");
}

TEST_F(DSocketConnectionTest, PeerResetDuringSendingFailsLaterWritesWithoutKillingTheProcess) {
  DPtr<DSocketConnection> connection = connected();
  DPtr<tqm::lang::DbyteArray> block = new tqm::lang::DbyteArray(64 * 1024);
  connection->write(block->data, block->length);
  peer.reset();
  int32_t failure = 0;
  // available() is polled so the reset can be noticed; the loop ends at the first write that
  // raises.
  loopback::eventually([&] {
    failure = raised([&] {
      connection->available();
      connection->write(block->data, 1024);
    });
    return failure != 0;
  });
  // The failure arrives as an IO exception, with the test process still running to check it.
  EXPECT_EQ(failure, code::IO);
}

TEST_F(DSocketConnectionTest, ReceiveErrorIsReportedAndClosesTheConnection) {
  DPtr<DSocketConnection> connection = connected();
  peer.reset();
  ASSERT_TRUE(loopback::eventually([&] {
    connection->available();
    return connection->getState() == 0;
  }));
  // Unlike a peer close, a reset leaves kSocketError and makes read raise IO instead of returning
  // -1.
  EXPECT_EQ(connection->getReceiveStatus(), DSocketConnection::kSocketError);
  int8_t byte;
  EXPECT_EQ(raised([&] { connection->read(&byte, 1); }), code::IO);
  EXPECT_EQ(raised([&] { connection->write(&byte, 1); }), code::IO);
}

TEST_F(DSocketConnectionTest, ClosedStreamKeepsTheConnectionOpen) {
  DPtr<DSocketConnection> connection = connected();
  DPtr<DInputStream> in = connection->openInputStream();
  // A stream reports the connection's URL as its name.
  EXPECT_EQ(in->getName()->view(), connection->getUrl()->view());
  in->close();
  EXPECT_EQ(in->available(), 0);
  EXPECT_EQ(in->read(), -1);
  // Closing the stream ends only that stream: it reads as empty while the connection stays at
  // state 2.
  EXPECT_EQ(connection->getState(), 2);
}

}  // namespace
