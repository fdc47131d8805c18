/*
 * Exercises DHttpConnection over loopback: a fixture opens a connection and accepts its peer
 * socket, so the test can read the exact request bytes and write replies one piece at a time.
 * Responses are never pushed to the client; each test polls processResponse until it reports the
 * end, and the getters and input stream can be used only after that. Further cases cover address
 * parsing, the choice of class by DConnector, failed replies and a status line that can never end.
 * A last test forks Python's http.server and fetches a generated file through it.
 */
#include "common/microedition/io/DHttpConnection.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "common/microedition/io/DConnector.h"
#include "support/DebugCapture.h"
#include "support/FakeClockScope.h"
#include "support/LoopbackServer.h"
#include "support/Thrown.h"
#include "win/wireless/messaging/DMessageConnection.h"

using namespace tqm::io;
using tqm::lang::DExceptionBase;
using namespace std::chrono_literals;
namespace code = tqm::lang::DExceptionCode;

namespace {

// Widens each ASCII byte to one UTF-16 unit; only plain ASCII input converts cleanly.
DPtr<DString> text(const std::string& ascii) {
  std::u16string units(ascii.begin(), ascii.end());
  return new DString(units.c_str());
}

// Narrows each unit back to one char, so it reads ASCII results correctly; a null string becomes
// "(null)" so that failures print something readable.
std::string ascii(const DPtr<DString>& s) { return s ? std::string(s->view().begin(), s->view().end()) : "(null)"; }

std::string address(uint16_t port, const std::string& path = "/") {
  return "http://127.0.0.1:" + std::to_string(port) + path;
}

// Calls processResponse until it reports the end.
bool finish(DHttpConnection& http) {
  // Returns false if processResponse has not reported the end within the limit of
  // loopback::eventually.
  return loopback::eventually([&] { return http.processResponse(); });
}

// Polls the stream, appending up to 4096 bytes per read, until at least expected bytes have
// arrived; reads of zero or less add nothing.
std::string readBody(DInputStream& in, size_t expected) {
  std::string body;
  loopback::eventually([&] {
    int8_t buffer[4096];
    int32_t n = in.read(buffer, sizeof buffer);
    if (n > 0) body.append(reinterpret_cast<char*>(buffer), static_cast<size_t>(n));
    return body.size() >= expected;
  });
  return body;
}

class DHttpConnectionTest : public ::testing::Test {
 protected:
  // Accepting the peer before waiting matters: the wait stops only once the state reaches 2, and
  // sendRequest raises IO while the state is still 1.
  DPtr<DHttpConnection> connect(const std::string& path = "/") {
    DPtr<DHttpConnection> http = DHttpConnection::open(text(address(server.port(), path)), 3, false);
    peer = server.accept();
    EXPECT_TRUE(loopback::eventually([&] { return http->getState() == 2; }));
    return http;
  }

  // DebugCapture keeps the connection's debug output out of the test log.
  DebugCapture quiet;
  loopback::Server server;
  loopback::Peer peer;
};

TEST_F(DHttpConnectionTest, AddressesSplitIntoHostPortAndPath) {
  struct Case {
    std::string name;
    std::string host;
    int32_t port;
    std::string path;
  } cases[] = {
      {"http://127.0.0.1:8080/x", "127.0.0.1", 8080, "/x"},
      {"http://127.0.0.1", "127.0.0.1", 80, "/"},
      {"http://127.0.0.1/", "127.0.0.1", 80, "/"},
      {"http://127.0.0.1/a?x=1:2", "127.0.0.1", 80, "/a?x=1:2"},
      {"http://127.0.0.1:81/a:b", "127.0.0.1", 81, "/a:b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DPtr<DHttpConnection> http = DHttpConnection::open(text(c.name), 3, false);
    EXPECT_EQ(ascii(http->getHost()), c.host);
    EXPECT_EQ(http->getPort(), c.port);
    EXPECT_EQ(ascii(http->getPath()), c.path);
  }
  struct Bad {
    std::string name;
    int32_t code;
  } bad[] = {{"http://:80/", code::IllegalArgument},
             {"http://127.0.0.1:x/", code::NumberFormat},
             {"http://127.0.0.1:70000/", code::IllegalArgument},
             {"socket://127.0.0.1:80", code::IllegalArgument}};
  for (const Bad& b : bad)
    EXPECT_EQ(raised([&] { DHttpConnection::open(text(b.name), 3, false); }), b.code) << b.name;
}

TEST_F(DHttpConnectionTest, ConnectorChoosesTheClassByScheme) {
  EXPECT_TRUE(dynamic_cast<DHttpConnection*>(DConnector::open(text(address(server.port()))).get()));
  EXPECT_TRUE(dynamic_cast<DSocketConnection*>(
      DConnector::open(text("socket://127.0.0.1:" + std::to_string(server.port()))).get()));
  EXPECT_TRUE(dynamic_cast<tqm::messaging::DMessageConnection*>(DConnector::open(text("sms://+1")).get()));
  // Scheme matching is exact and case-sensitive, so "HTTP", "https" and any unknown or malformed
  // address give a null connection instead of raising.
  for (const char* other : {"https://127.0.0.1/", "HTTP://127.0.0.1/", "ftp://x", "", "sms:/1"})
    EXPECT_EQ(DConnector::open(text(other)), nullptr) << other;
}

TEST_F(DHttpConnectionTest, DefaultRequestIsAPlainGet) {
  DPtr<DHttpConnection> http = connect();
  http->sendRequest();
  // With no settings the request line uses GET and the address path, and a lower-case host header
  // comes from the address.
  EXPECT_EQ(peer.receiveUntil("\r\n\r\n"), "GET / HTTP/1.1\r\nhost: 127.0.0.1\r\n\r\n");
}

TEST_F(DHttpConnectionTest, RequestCarriesMethodPropertiesAndBodyWithItsLength) {
  DPtr<DHttpConnection> http = connect("/form?a=1:2");
  http->setRequestMethod(text("POST"));
  // A property whose name matches the client's host header case-insensitively replaces it, and the
  // caller's spelling is sent.
  http->setRequestProperty(text("Host"), text("example.org"));  // replaces the client's "host"
  http->setRequestProperty(text("X-Tag"), text("one"));
  DPtr<DDataOutputStream> body = http->openDataOutputStream();
  // writeInt writes big-endian, so the four bytes are 0x41 to 0x44, which the expected text shows
  // as "ABCD"; Content-Length is then added from the body size.
  body->writeInt(0x41424344);
  http->sendRequest();
  std::string head = peer.receiveUntil("\r\n\r\n");
  EXPECT_EQ(head + peer.receive(4),
            "POST /form?a=1:2 HTTP/1.1\r\nHost: example.org\r\nX-Tag: one\r\nContent-Length: 4\r\n\r\nABCD");
  // Once the request is sent, the method and properties can no longer change, and trying raises
  // IO.
  EXPECT_EQ(raised([&] { http->setRequestProperty(text("A"), text("b")); }), code::IO);
  EXPECT_EQ(raised([&] { http->setRequestMethod(text("GET")); }), code::IO);
}

TEST_F(DHttpConnectionTest, ApplicationLengthIsNotRepeated) {
  DPtr<DHttpConnection> http = connect();
  http->setRequestProperty(text("content-length"), text("2"));
  // Each openOutputStream call adds to the same body, and the caller's content-length, in any
  // case, stops the client from adding its own.
  http->openOutputStream()->write(0x31);
  http->openOutputStream()->write(0x32);
  http->sendRequest();
  std::string head = peer.receiveUntil("\r\n\r\n");
  EXPECT_EQ(head + peer.receive(2),
            "GET / HTTP/1.1\r\nhost: 127.0.0.1\r\ncontent-length: 2\r\n\r\n12");
}

TEST_F(DHttpConnectionTest, ReplySplitAtEveryByteGivesHeadersAndTheWholeBody) {
  DPtr<DHttpConnection> http = connect();
  // Before a response has finished, the response getters and the input stream raise IllegalState.
  EXPECT_EQ(raised([&] { http->getResponseCode(); }), code::IllegalState);
  EXPECT_EQ(raised([&] { http->openInputStream(); }), code::IllegalState);
  http->sendRequest();
  peer.receiveUntil("\r\n\r\n");
  std::string headers = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 11\r\n\r\n";
  bool finished = false;
  // Sends one byte at a time and polls up to three times after each, so the parser sees the status
  // line, headers and the start of the body split at every possible point.
  for (char byte : headers + "hello") {
    peer.send(std::string(1, byte));
    for (int i = 0; i < 3 && !finished; ++i) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      finished = http->processResponse();
    }
  }
  ASSERT_TRUE(finished || finish(*http));
  EXPECT_EQ(http->getResponseCode(), 200);
  EXPECT_EQ(ascii(http->getResponseMessage()), "OK");
  EXPECT_EQ(ascii(http->getType()), "text/plain");
  // Header lookup ignores case, and a header the reply lacks, such as the encoding, gives null.
  EXPECT_EQ(ascii(http->getHeaderField(text("content-type"))), "text/plain");
  EXPECT_EQ(http->getLength(), 11);
  EXPECT_EQ(http->getEncoding(), nullptr);
  DPtr<DInputStream> body = http->openInputStream();
  // The body is longer than what came with the headers; the rest is sent only after the stream is
  // open, and the stream yields both parts in order.
  peer.send(" world");
  EXPECT_EQ(readBody(*body, 11), "hello world");
}

TEST_F(DHttpConnectionTest, FailedExchangeMakesTheGettersRaise) {
  DPtr<DHttpConnection> http = connect();
  // Processing before any request has been sent raises IO.
  EXPECT_EQ(raised([&] { http->processResponse(); }), code::IO);  // no request yet
  http->sendRequest();
  // A status line too short to parse ends the exchange, and from then on every getter raises IO
  // rather than IllegalState.
  peer.send("HTT\n");
  ASSERT_TRUE(finish(*http));
  EXPECT_EQ(raised([&] { http->getResponseCode(); }), code::IO);
  EXPECT_EQ(raised([&] { http->getHeaderField(text("A")); }), code::IO);
}

TEST_F(DHttpConnectionTest, PeerClosingBeforeTheHeadersEndsTheExchange) {
  DPtr<DHttpConnection> http = connect();
  http->sendRequest();
  peer.send("HTTP/1.1 200 OK\r\nA: b\r\n");
  peer.close();
  ASSERT_TRUE(finish(*http));
  EXPECT_EQ(raised([&] { http->getResponseCode(); }), code::IO);
}

// The clock stands still, so only the reply can end these exchanges: a status line that can
// never be finished fails them at once, not after the time-out.
TEST_F(DHttpConnectionTest, StatusLineThatCannotEndFailsWithoutWaiting) {
  // The fake clock is set to a nonzero time and never moves during the test, so a time-out cannot
  // be the reason any exchange ends.
  FakeClockScope frozen;
  frozen.advance(1000);
  const struct {
    const char* name;
    std::function<void(loopback::Peer&)> cut;
  } cases[] = {
      {"longer than the reply buffer",
       [](loopback::Peer& p) { p.send(std::string(HttpResponse::kPendingSize, 'a')); }},
      {"the connection reset while it is read", [](loopback::Peer& p) { p.reset(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DPtr<DHttpConnection> http = connect();
    http->sendRequest();
    peer.receiveUntil("\r\n\r\n");
    peer.send("HTTP/1.1 200 ");
    // A partial status line alone must not end the exchange within 50 ms.
    EXPECT_FALSE(loopback::eventually([&] { return http->processResponse(); }, 50ms));
    c.cut(peer);
    ASSERT_TRUE(finish(*http));
    EXPECT_EQ(raised([&] { http->getResponseCode(); }), code::IO);
  }
}

TEST_F(DHttpConnectionTest, SendingWhileConnectingRaises) {
  // Right after opening against this server the state is still 1, so sendRequest raises IO.
  loopback::Unresponsive slow;
  DPtr<DHttpConnection> http = DHttpConnection::open(text(address(slow.port())), 3, false);
  EXPECT_EQ(http->getState(), 1);
  EXPECT_EQ(raised([&] { http->sendRequest(); }), code::IO);
}

// A real HTTP server: Python's, on loopback, serving one file.
class PythonServer {
 public:
  // Runs the server on port 0 with unbuffered output, so the banner naming the chosen port arrives
  // at once; exec makes the shell's pid Python's, so the destructor's SIGTERM reaches the server
  // itself.
  explicit PythonServer(const std::filesystem::path& folder) {
    std::string command = "exec python3 -u -m http.server 0 --bind 127.0.0.1 --directory '" +
                          folder.string() + "' 2>/dev/null";
    int fds[2];
    // If the pipe or the banner fails, the port stays 0 and the test skips.
    if (::pipe(fds) != 0) return;
    m_pid = ::fork();
    if (m_pid == 0) {
      ::dup2(fds[1], 1);
      ::close(fds[0]);
      ::execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
      ::_exit(127);
    }
    ::close(fds[1]);
    m_output = ::fdopen(fds[0], "r");
    char line[256];
    // "Serving HTTP on 127.0.0.1 port 40123 (http://127.0.0.1:40123/) ..."
    if (m_output && std::fgets(line, sizeof line, m_output)) {
      const char* at = std::strstr(line, " port ");
      // The port number is the text just after " port " in the banner line.
      if (at) m_port = static_cast<uint16_t>(std::atoi(at + 6));
    }
  }
  // Kills and reaps the child so no server outlives the test, then closes the read end of the
  // pipe.
  ~PythonServer() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGTERM);
      ::waitpid(m_pid, nullptr, 0);
    }
    if (m_output) std::fclose(m_output);
  }
  uint16_t port() const { return m_port; }

 private:
  pid_t m_pid = -1;
  FILE* m_output = nullptr;
  uint16_t m_port = 0;
};

TEST(DHttpRealServerTest, FetchesAFileFromPythonsServer) {
  // The folder name includes the process id, so test runs that happen at the same time do not
  // share files.
  auto folder = std::filesystem::temp_directory_path() / ("http-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::string content;
  // Builds 20000 bytes of varied values, including zero and bytes above 127, so any loss,
  // reordering or truncation of binary data shows up.
  for (int i = 0; i < 20000; ++i) content += static_cast<char>((i * 7919) % 251);
  std::ofstream(folder / "data.bin", std::ios::binary) << content;
  {
    PythonServer server(folder);
    if (server.port() == 0) GTEST_SKIP() << "python3 http.server did not start";
    DPtr<DHttpConnection> http = DHttpConnection::open(text(address(server.port(), "/data.bin")), 3, false);
    ASSERT_TRUE(loopback::eventually([&] { return http->getState() == 2; }));
    http->sendRequest();
    ASSERT_TRUE(finish(*http));
    EXPECT_EQ(http->getResponseCode(), 200);
    // The reported length matches the Content-Length that the server sends for the file.
    EXPECT_EQ(http->getLength(), static_cast<int64_t>(content.size()));
    DPtr<DInputStream> body = http->openInputStream();
    EXPECT_EQ(readBody(*body, content.size()), content);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
