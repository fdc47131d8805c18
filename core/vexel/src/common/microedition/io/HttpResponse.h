#pragma once
// The response side of an HTTP/1.x exchange, parsed one step per call from what the socket
// already received: the status line, then header lines up to the empty line. The bytes after
// the headers stay in `pending` as the start of the body.
#include <cstdint>

#include "common/io/DInputStream.h"
#include "common/util/DCyclicBuf.h"
#include "common/util/DHashtable.h"

namespace tqm::io {

inline constexpr const char16_t* kHttpSource = u"..\\..\\src\\common\\microedition\\io\\DHttpConnection";

class HttpResponse {
 public:
  enum State : int32_t { kSetUp = 0, kStatusLine = 1, kHeaders = 2, kComplete = 3, kFailed = 4 };

  static constexpr int32_t kPendingSize = 1024;
  static constexpr int32_t kPendingGrowth = 1024;
  // A header line that does not fit in this much ends the exchange.
  static constexpr int32_t kPendingLimit = 64 * 1024;
  static constexpr int64_t kTimeoutMs = 15000;

  HttpResponse();

  // Forgets any earlier response and waits for a status line.
  void start();
  // One step over what `source` has received; `socketState` is the transport's (0 closed).
  // True once finished: headers complete, failed or timed out.
  bool step(DInputStream& source, int32_t socketState);
  // True (and failed) once 15 s passed since data last came; the clock starts with the first.
  bool checkTimeout();

  State state() const { return m_state; }
  int32_t responseCode() const { return m_responseCode; }
  DPtr<DString> responseMessage() const { return m_responseMessage; }
  DPtr<util::DHashtable> headers() const { return m_headers; }
  DPtr<util::DCyclicBuf> pending() const { return m_pending; }

 private:
  // Reads once into the free region of `pending`: the bytes read, 0 for none, -1 when the
  // read failed.
  int32_t receive(DInputStream& source);
  // Takes the bytes up to the first line feed out of `pending`, the line feed dropped, each
  // byte the unit of the same value.
  DPtr<DString> takeLine();
  bool parseStatusLine(const DPtr<DString>& line);
  bool parseHeaderLine(const DPtr<DString>& line);
  // Ends a step that received nothing: finished on a time-out or a closed socket.
  bool idle(int32_t socketState);
  bool fail();

  State m_state = kSetUp;
  DPtr<util::DCyclicBuf> m_pending;
  DPtr<util::DHashtable> m_headers;
  int32_t m_responseCode = -1;
  DPtr<DString> m_responseMessage;
  int64_t m_lastActivity = -1;
};

}  // namespace tqm::io
