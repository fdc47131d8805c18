/*
 * Tests the ws2 socket calls against loopback peers. Each test starts Winsock 1.1 and creates one
 * stream socket in SetUp, which TearDown closes. The test connects that socket to a
 * loopback::Server or another helper and checks data, end of stream, name resolution, and that
 * closing a socket wakes calls blocked on it in another thread. Results that arrive over time are
 * polled with loopback::eventually, and blocked calls are awaited through std::async with a time
 * limit.
 */
#include "platform/winsock.h"

#include <gtest/gtest.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <future>
#include <vector>

#include "support/LoopbackServer.h"
#include "support/Patience.h"

using namespace std::chrono_literals;

namespace {

ws2::sockaddr_in loopbackAddress(uint16_t port) {
  ws2::sockaddr_in address{};
  address.sin_family = AF_INET;
  // htons is called in parentheses so that a function-like macro of that name is not expanded.
  address.sin_port = (ws2::htons)(port);
  address.sin_addr.s_addr = ws2::inet_addr("127.0.0.1");
  return address;
}

int connectTo(ws2::SOCKET s, uint16_t port) {
  ws2::sockaddr_in address = loopbackAddress(port);
  return ws2::connect(s, reinterpret_cast<const ws2::sockaddr*>(&address), sizeof address);
}

bool readable(ws2::SOCKET s) {
  // A Winsock fd_set holds a count and an array of sockets, here one socket. Winsock select
  // ignores its first argument, and a zero timeout makes the call a poll.
  ws2::fd_set set{1, {s}};
  ws2::timeval poll{0, 0};
  // __WSAFDIsSet is the function behind FD_ISSET and checks the set that select rewrote.
  return ws2::select(0, &set, nullptr, nullptr, &poll) == 1 && ws2::__WSAFDIsSet(s, &set);
}

std::string receiveSome(ws2::SOCKET s) {
  char buffer[256];
  int n = ws2::recv(s, buffer, sizeof buffer, 0);
  // A receive that returns zero or fails gives an empty string.
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

class WinsockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ws2::WSADATA data;
    ASSERT_EQ(ws2::WSAStartup(ws2::MAKEWORD(1, 1), &data), 0);
    s = ws2::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_NE(s, ws2::INVALID_SOCKET);
  }
  void TearDown() override { ws2::closesocket(s); }

  ws2::SOCKET s = ws2::INVALID_SOCKET;
};

TEST_F(WinsockTest, ExchangesBytesAndSeesTheOrderlyClose) {
  loopback::Server server;
  ASSERT_EQ(connectTo(s, server.port()), 0);
  loopback::Peer peer = server.accept();
  ASSERT_TRUE(peer.valid());

  EXPECT_EQ(ws2::send(s, "hello", 5, 0), 5);
  EXPECT_EQ(peer.receive(5), "hello");

  EXPECT_FALSE(readable(s));  // a zero time-out never waits
  peer.send("world");
  ASSERT_TRUE(loopback::eventually([&] { return readable(s); }));
  EXPECT_EQ(receiveSome(s), "world");

  peer.close();
  ASSERT_TRUE(loopback::eventually([&] { return readable(s); }));
  char byte;
  // After the peer's orderly close, recv returns 0 to mark the end of the stream.
  EXPECT_EQ(ws2::recv(s, &byte, 1, 0), 0);
}

TEST_F(WinsockTest, RefusedConnectFails) {
  EXPECT_EQ(connectTo(s, loopback::refusedPort()), ws2::SOCKET_ERROR);
}

TEST_F(WinsockTest, NamesAndDottedAddressesResolve) {
  ws2::hostent* host = ws2::gethostbyname("localhost");
  ASSERT_NE(host, nullptr);
  ASSERT_EQ(host->h_length, 4);
  ASSERT_NE(host->h_addr_list[0], nullptr);
  uint32_t first;
  std::memcpy(&first, host->h_addr_list[0], 4);
  EXPECT_EQ(first, ws2::inet_addr("127.0.0.1"));
  EXPECT_EQ(ws2::gethostbyname("no-such-host.invalid"), nullptr);

  EXPECT_EQ(ws2::inet_addr("1.2.3.4"), 0x04030201u);
  // Only dotted numbers are parsed; a host name or a null pointer gives INADDR_NONE.
  EXPECT_EQ(ws2::inet_addr("localhost"), INADDR_NONE);
  EXPECT_EQ(ws2::inet_addr(nullptr), INADDR_NONE);
  EXPECT_EQ((ws2::htons)(0x1234), 0x3412);
}

TEST_F(WinsockTest, WritingToAResetPeerFailsWithoutASignal) {
  loopback::Server server;
  ASSERT_EQ(connectTo(s, server.port()), 0);
  server.accept().reset();
  std::string block(4096, 'x');
  // Sends are repeated until one fails, because the first ones may be buffered before the reset is
  // seen. On POSIX, writing to a broken connection can raise SIGPIPE, so the process still running
  // shows that no signal ended it.
  bool failed = loopback::eventually(
      [&] { return ws2::send(s, block.data(), static_cast<int>(block.size()), 0) < 0; });
  EXPECT_TRUE(failed);  // and the process is still here
}

TEST_F(WinsockTest, ClosingCutsShortABlockedConnect) {
  loopback::Unresponsive peer;
  auto connecting = std::async(std::launch::async, [&] { return connectTo(s, peer.port()); });
  // The 200 ms wait first shows that connect is really blocked.
  EXPECT_EQ(connecting.wait_for(200ms), std::future_status::timeout);
  // Closing from this thread must wake the blocked connect, which then fails.
  ws2::closesocket(s);
  ASSERT_EQ(connecting.wait_for(kPatience), std::future_status::ready);
  EXPECT_EQ(connecting.get(), ws2::SOCKET_ERROR);
}

TEST_F(WinsockTest, ClosingCutsShortABlockedReceive) {
  loopback::Server server;
  ASSERT_EQ(connectTo(s, server.port()), 0);
  loopback::Peer peer = server.accept();
  auto receiving = std::async(std::launch::async, [&] {
    char byte;
    return ws2::recv(s, &byte, 1, 0);
  });
  EXPECT_EQ(receiving.wait_for(100ms), std::future_status::timeout);
  ws2::closesocket(s);
  ASSERT_EQ(receiving.wait_for(kPatience), std::future_status::ready);
  EXPECT_EQ(receiving.get(), ws2::SOCKET_ERROR);
  EXPECT_EQ(ws2::closesocket(s), ws2::SOCKET_ERROR);  // already closed
}

TEST_F(WinsockTest, SelectServesDescriptorsBeyondTheCLibraryLimit) {
  rlimit limit;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  // Needs room for about 1100 filler descriptors plus the socket and the server.
  if (limit.rlim_cur < 1200) GTEST_SKIP() << "descriptor limit too low";
  std::vector<int> fillers;
  // eventfd descriptors are opened until one is numbered 1100 or more, or creation fails. The
  // socket created next then takes a number above the 1024 that a C fd_set covers.
  do {
    fillers.push_back(::eventfd(0, 0));
  } while (fillers.back() >= 0 && fillers.back() < 1100);
  ws2::SOCKET high = ws2::socket(AF_INET, SOCK_STREAM, 0);
  loopback::Server server;
  ASSERT_EQ(connectTo(high, server.port()), 0);
  loopback::Peer peer = server.accept();
  peer.send("x");
  // select must still report this high-numbered socket as readable.
  EXPECT_TRUE(loopback::eventually([&] { return readable(high); }));
  ws2::closesocket(high);
  for (int fd : fillers) ::close(fd);
}

}  // namespace
