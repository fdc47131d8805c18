/*
 * Tests the incremental HTTP reply parser HttpResponse on its own: start() readies it, then each
 * step() reads what a ChunkedInputStream offers and returns true once the exchange is complete or
 * failed. run() feeds each sample reply both whole and split into single bytes and gathers the
 * state, status, headers and leftover body, so the two results can be compared. Further tests
 * check the cap on pending bytes and a fake-clock time-out that starts with the first data. They
 * also cover a status line that can never end.
 */
#include "common/microedition/io/HttpResponse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/time.h"
#include "support/ChunkedInputStream.h"
#include "support/DebugCapture.h"

using namespace tqm::io;
using tqm::lang::DExceptionBase;
namespace code = tqm::lang::DExceptionCode;

namespace {

// Failed outcomes set only the state; the defaults are what run leaves when the exchange did not
// complete.
struct Outcome {
  int32_t state;
  int32_t code = -1;
  std::u16string message = u"";
  std::map<std::u16string, std::u16string> headers = {};
  std::string body = "";  // what follows the headers: in pending, then still in the source
};

// Steps until finished (or no progress is possible), the transport closing after the last chunk.
Outcome run(const std::vector<std::string>& chunks, int32_t* raised = nullptr) {
  // start must come before the first step.
  DPtr<ChunkedInputStream> source = new ChunkedInputStream(chunks);
  HttpResponse response;
  response.start();
  Outcome out{};
  try {
    // The second step argument is 2 while chunks remain and 0 once the source is finished, which
    // this helper uses to stand for the transport closing; the guard stops a parser that never
    // reports the end.
    for (int guard = 0; guard < 1000000; ++guard)
      if (response.step(*source, source->finished() ? 0 : 2)) break;
  } catch (const DExceptionBase& e) {
    // A raised failure ends stepping; its code is recorded when the caller asks, and the state is
    // still read afterwards.
    if (raised) *raised = e.code;
  }
  out.state = response.state();
  if (out.state == HttpResponse::kComplete) {
    out.code = response.responseCode();
    out.message = std::u16string(response.responseMessage()->view());
    for (auto keys = response.headers()->keys(); keys->hasMoreElements();) {
      auto* key = static_cast<DString*>(keys->nextElement());
      out.headers[std::u16string(key->view())] =
          std::u16string(static_cast<DString*>(response.headers()->get(key))->view());
    }
    // Body bytes the parser already took in sit in pending; those it never read are still in the
    // source, so both are collected in order.
    for (int byte; (byte = response.pending()->readByte()) >= 0;) out.body += static_cast<char>(byte);
    while (source->available() > 0) out.body += static_cast<char>(source->read());
  }
  return out;
}

struct Case {
  const char* name;
  std::string reply;
  Outcome expected;
};

const Case kCases[] = {
    {"crlf", "HTTP/1.0 404 Not Found\r\nContent-Length:  12\r\n\r\n",
     {HttpResponse::kComplete, 404, u"Not Found", {{u"Content-Length", u"12"}}, ""}},
    {"lf only, body with the headers", "HTTP/1.1 200 OK\nA: b\n\nbody bytes",
     {HttpResponse::kComplete, 200, u"OK", {{u"A", u"b"}}, "body bytes"}},
    {"lower-case scheme", "http/1.1 200 OK\r\n\r\n", {HttpResponse::kComplete, 200, u"OK", {}, ""}},
    {"empty reason phrase", "HTTP/1.1 204 \r\n\r\n", {HttpResponse::kComplete, 204, u"", {}, ""}},
    {"names trimmed, values lose only their leading blanks and tabs",
     "HTTP/1.1 200 OK\r\n X-Name \t:\t v1 \r\nTab:\tv2\r\nEmpty:\r\nBlank: \t\r\n\r\n",
     {HttpResponse::kComplete,
      200,
      u"OK",
      {{u"X-Name", u"v1 "}, {u"Tab", u"v2"}, {u"Empty", u""}, {u"Blank", u""}},
      ""}},
    {"a repeated name keeps its last value", "HTTP/1.1 200 OK\r\nX: v1\r\nX: v2\r\n\r\n",
     {HttpResponse::kComplete, 200, u"OK", {{u"X", u"v2"}}, ""}},
    {"no blank before a reason", "HTTP/1.1 200\r\n\r\n", {HttpResponse::kFailed}},
    {"too short for a status line", "HTT\n", {HttpResponse::kFailed}},
    {"not http", "SMTP 200 OK\r\n\r\n", {HttpResponse::kFailed}},
    {"non-numeric code", "HTTP/1.1 abc OK\r\n\r\n", {HttpResponse::kFailed}},
    {"header without colon", "HTTP/1.1 200 OK\r\nbroken\r\n\r\n", {HttpResponse::kFailed}},
    {"header with empty name", "HTTP/1.1 200 OK\r\n: v\r\n\r\n", {HttpResponse::kFailed}},
    {"closed before the headers end", "HTTP/1.1 200 OK\r\nA: b\r\n", {HttpResponse::kFailed}},
    {"closed during the status line", "HTTP/1.1 20", {HttpResponse::kFailed}},
};

void expectOutcome(const Outcome& got, const Outcome& expected) {
  EXPECT_EQ(got.state, expected.state);
  EXPECT_EQ(got.code, expected.code);
  EXPECT_EQ(got.message, expected.message);
  EXPECT_EQ(got.headers, expected.headers);
  EXPECT_EQ(got.body, expected.body);
}

TEST(HttpResponseTest, RepliesParseTheSameWholeOrSplitAtEveryByte) {
  DebugCapture quiet;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    expectOutcome(run({c.reply}), c.expected);
    expectOutcome(run(ChunkedInputStream::bytesOf(c.reply)), c.expected);
  }
}

TEST(HttpResponseTest, StatusLineWithoutAnyBlankRaisesAndFails) {
  DebugCapture quiet;
  int32_t raised = 0;
  // Of the malformed replies, this one is shown to raise IO while it fails.
  EXPECT_EQ(run({"HTTP/1.1\r\n"}, &raised).state, HttpResponse::kFailed);
  EXPECT_EQ(raised, code::IO);
}

TEST(HttpResponseTest, EndlessHeaderLineEndsTheExchangeAtTheLimit) {
  std::string reply = "HTTP/1.1 200 OK\r\nX: ";
  std::vector<std::string> chunks = {reply};
  // 80 chunks of 1000 units make one header line far larger than the pending limit.
  for (int i = 0; i < 80; ++i) chunks.push_back(std::string(1000, 'a'));
  DPtr<ChunkedInputStream> source = new ChunkedInputStream(chunks);
  HttpResponse response;
  response.start();
  int steps = 0;
  while (!response.step(*source, 2) && steps < 10000) ++steps;
  EXPECT_EQ(response.state(), HttpResponse::kFailed);
  // The buffer stops growing at kPendingLimit, and the unread source shows the parser stopped
  // reading instead of draining the whole line.
  EXPECT_LE(response.pending()->getCapacity(), HttpResponse::kPendingLimit);
  EXPECT_FALSE(source->finished());  // it stopped reading
}

class HttpTimeoutTest : public ::testing::Test {
 protected:
  // Swaps in the fake clock for each test and puts the previous one back afterwards, so time moves
  // only when a test advances it.
  void SetUp() override { previous = platform::setClock(&clock); }
  void TearDown() override { platform::setClock(previous); }

  platform::FakeClock clock;
  platform::Clock* previous = nullptr;
};

TEST_F(HttpTimeoutTest, ClockStartsWithTheFirstDataAndCountsWithALinePending) {
  // Data arrives at time 1000. At 16000, 15000 later, the exchange is still alive, and
  // checkTimeout agrees. At 16001 the next step fails it.
  clock.advance(1000);
  DPtr<ChunkedInputStream> source = new ChunkedInputStream({"HTTP/1.1 2"});
  HttpResponse response;
  response.start();
  EXPECT_FALSE(response.step(*source, 2));  // a partial status line
  clock.advance(15000);
  EXPECT_FALSE(response.step(*source, 2));
  EXPECT_FALSE(response.checkTimeout());
  clock.advance(1);
  EXPECT_TRUE(response.step(*source, 2));
  EXPECT_EQ(response.state(), HttpResponse::kFailed);
}

// Hands out its chunks, then has more to give, but every read of it raises.
class RaisingAfterChunks : public ChunkedInputStream {
 public:
  using ChunkedInputStream::ChunkedInputStream;
  // Always claiming at least one byte keeps the parser trying to read after the chunks are used
  // up.
  int32_t available() override { return std::max(ChunkedInputStream::available(), 1); }
  int32_t read(int8_t* buffer, int32_t len) override {
    if (finished()) tqm::lang::throwException(code::IO, u"test", __LINE__);
    return ChunkedInputStream::read(buffer, len);
  }
  using ChunkedInputStream::read;
};

// The transport stays connected and the clock stands still, so only the step that finds the
// status line can never end may finish the exchange: it does not wait for the time-out.
TEST_F(HttpTimeoutTest, StatusLineThatCannotEndFailsAtOnce) {
  clock.advance(1000);
  const std::string start = "HTTP/1.1 200 ";
  const struct {
    const char* name;
    DPtr<DInputStream> source;
  } cases[] = {
      {"longer than the buffer", new ChunkedInputStream({start + std::string(HttpResponse::kPendingSize, 'a')})},
      {"a read that raises", new RaisingAfterChunks({start})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HttpResponse response;
    response.start();
    int steps = 1;
    while (!response.step(*c.source, 2) && steps < 10) ++steps;
    EXPECT_EQ(response.state(), HttpResponse::kFailed);
    // The first step takes in the data and the second finds the line cannot end, failing without
    // waiting for the clock.
    EXPECT_EQ(steps, 2);  // the first takes in what came, the next finds it cannot go on
  }
}

TEST_F(HttpTimeoutTest, NoDataNeverTimesOut) {
  DPtr<ChunkedInputStream> source = new ChunkedInputStream({});
  HttpResponse response;
  response.start();
  // With no data the clock never starts, so 60000 with nothing read leaves the parser waiting for
  // the status line.
  clock.advance(60000);
  EXPECT_FALSE(response.step(*source, 2));
  EXPECT_EQ(response.state(), HttpResponse::kStatusLine);
}

TEST_F(HttpTimeoutTest, HeaderLinesKeepTheExchangeAlive) {
  clock.advance(1000);
  DPtr<ChunkedInputStream> source =
      new ChunkedInputStream({"HTTP/1.1 200 OK\r\n", "A: 1\r\n", "B: 2\r\n", "\r\n"});
  HttpResponse response;
  response.start();
  // Steps 10000 apart add up to more than 15000, yet each finished line keeps the exchange going,
  // and it completes on the blank line.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(response.step(*source, 2));
    clock.advance(10000);
  }
  EXPECT_TRUE(response.step(*source, 2));
  EXPECT_EQ(response.state(), HttpResponse::kComplete);
}

}  // namespace
