/*
 * Parses an HTTP/1.x response head step by step: kSetUp until start, then kStatusLine, kHeaders,
 * and finally kComplete or kFailed. Each step reads at most once into the cyclic pending buffer,
 * then takes out complete lines: the status line alone in its step, then every complete header
 * line. Bytes after the blank line stay in the buffer. The buffer grows in 1024-byte steps only
 * while headers are read, until its capacity reaches 64 KiB. A step that receives nothing ends the
 * exchange after 15 seconds of silence or on a closed socket.
 */
#include "common/microedition/io/HttpResponse.h"

#include <string>
#include <vector>

#include "common/lang/DInteger.h"
#include "win/lang/DSystem.h"

namespace tqm::io {

using lang::DExceptionBase;
using lang::DExceptionCode::IO;

namespace {

bool isBlankOrTab(char16_t unit) { return unit == u' ' || unit == u'\t'; }

bool startsWithHttp(std::u16string_view line) {
  constexpr std::u16string_view kHttp = u"HTTP";
  for (size_t i = 0; i < kHttp.size(); ++i) {
    // ASCII upper-casing makes the match case-insensitive, so "http/1.1" passes. The caller has
    // checked the length is at least 4.
    char16_t unit = line[i] >= u'a' && line[i] <= u'z' ? line[i] - (u'a' - u'A') : line[i];
    if (unit != kHttp[i]) return false;
  }
  return true;
}

DPtr<DString> withoutFinalReturn(const DPtr<DString>& text) {
  int32_t length = text->length();
  // Strips one trailing carriage return: "OK\r" becomes "OK".
  return length > 0 && text->charAt(length - 1) == u'\r' ? text->substring(0, length - 1) : text;
}

}  // namespace

HttpResponse::HttpResponse()
    : m_pending(new util::DCyclicBuf(kPendingSize)), m_headers(new util::DHashtable(11, 75)) {}

void HttpResponse::start() {
  m_headers->clear();
  m_responseCode = -1;
  m_responseMessage = u"";
  m_state = kStatusLine;
  // -1 keeps checkTimeout false until the first byte arrives.
  m_lastActivity = -1;
}

bool HttpResponse::checkTimeout() {
  // Example: data last came at 1000 and it is now 16001, so 15001 > 15000 and the exchange fails.
  if (m_lastActivity <= 0) return false;
  if (lang::DSystem::currentTimeMillis(0) - m_lastActivity <= kTimeoutMs) return false;
  m_state = kFailed;
  return true;
}

bool HttpResponse::fail() {
  m_state = kFailed;
  return true;
}

bool HttpResponse::idle(int32_t socketState) {
  if (checkTimeout()) return true;
  // A transport closed before the headers ended leaves nothing more to wait for.
  return socketState == 0 ? fail() : false;
}

int32_t HttpResponse::receive(DInputStream& source) {
  util::DCyclicBuf::Region region = m_pending->getWriteRegion();
  // A full buffer is grown only while headers are read. A status line gets no growth.
  if (!region.data && m_state == kHeaders && m_pending->getCapacity() < kPendingLimit) {
    m_pending->grow(kPendingGrowth);
    region = m_pending->getWriteRegion();
  }
  // A full buffer reports -1, like a failed read.
  if (!region.data) return -1;
  int32_t received = -1;
  try {
    // Reads only what is already available, so a step never waits on the socket.
    if (source.available() > 0) received = std::max(source.read(region.data, region.length), 0);
    else received = 0;
  } catch (const DExceptionBase&) {
    received = -1;
  }
  m_pending->commitWrite(received);
  // Only received bytes move the time-out clock.
  if (received > 0) m_lastActivity = lang::DSystem::currentTimeMillis(0);
  return received;
}

DPtr<DString> HttpResponse::takeLine() {
  int32_t at = m_pending->findLineFeed();
  int32_t capacity = m_pending->getCapacity();
  // The line length includes the line feed and wraps around the ring. Example: capacity 1024, read
  // index 1020, line feed at 3 gives (3-1020+1024)%1024+1 = 8 bytes.
  int32_t length = (at - m_pending->getReadIndex() + capacity) % capacity + 1;
  std::vector<int8_t> bytes(static_cast<size_t>(length));
  m_pending->read(bytes.data(), length);
  std::u16string units;
  // The last byte, the line feed, is dropped. A carriage return stays and is stripped later.
  for (int32_t i = 0; i + 1 < length; ++i) units += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]));
  return new DString(units.data(), static_cast<int32_t>(units.size()));
}

bool HttpResponse::parseStatusLine(const DPtr<DString>& line) {
  // A line too short for "HTTP" is not a status line: the exchange ends, nothing raises.
  if (line->length() < 4 || !startsWithHttp(line->view())) return fail();
  int32_t first = line->indexOf(u' ');
  if (first < 0) {
    m_state = kFailed;
    // A status line with no space at all marks the exchange failed and also raises.
    lang::throwException(IO, kHttpSource, 616);
  }
  int32_t second = line->indexOf(u' ', first + 1);
  if (second < 0) return fail();
  try {
    m_responseCode = lang::DInteger::parseInt(line->substring(first + 1, second));
  } catch (const DExceptionBase& e) {
    // Other exceptions propagate unchanged.
    if (!e.matches(lang::DExceptionCode::NumberFormat)) throw;
    return fail();  // a code that is no number ends the exchange like any bad status line
  }
  m_responseMessage = withoutFinalReturn(line->substring(second + 1));
  m_state = kHeaders;
  return false;
}

bool HttpResponse::parseHeaderLine(const DPtr<DString>& rawLine) {
  DPtr<DString> line = withoutFinalReturn(rawLine);
  // The blank line ends the head, and anything after it stays pending as body.
  if (line->length() == 0) {
    m_state = kComplete;
    return true;
  }
  int32_t colon = line->indexOf(u':');
  // A line without ':' or with an empty name ends the exchange.
  if (colon <= 0) return fail();
  DPtr<DString> name = line->substring(0, colon)->trim();
  int32_t valueStart = colon + 1;
  while (valueStart < line->length() && isBlankOrTab(line->charAt(valueStart))) ++valueStart;
  m_headers->put(name, line->substring(valueStart));
  return false;
}

bool HttpResponse::step(DInputStream& source, int32_t socketState) {
  // Finished states keep returning true on every later call.
  if (m_state == kComplete || m_state == kFailed) return true;
  if (m_state == kSetUp) return false;
  int32_t received = receive(source);
  // A failed read ends the exchange only before the status line. While headers are read, it counts
  // as receiving nothing.
  if (received < 0 && m_state == kStatusLine) return fail();

  if (m_state == kStatusLine) {
    if (m_pending->findLineFeed() < 0) {
      return received > 0 ? false : idle(socketState);
    }
    // Only one line is taken in this step. Header lines already buffered wait for the next step.
    return parseStatusLine(takeLine());
  }

  bool tookLine = false;
  // Takes every complete header line buffered so far, stopping at the blank one.
  while (m_pending->findLineFeed() >= 0) {
    tookLine = true;
    if (parseHeaderLine(takeLine())) return true;
  }
  // A line that fills the largest buffer without ending can never be parsed.
  if (m_pending->getFree() == 0 && m_pending->getCapacity() >= kPendingLimit) return fail();
  // Any progress in this step skips the idle check, so the time-out and closed-socket tests run
  // only on a step that got nothing.
  return received > 0 || tookLine ? false : idle(socketState);
}

}  // namespace tqm::io
