#include "win/microedition/io/DSocketConnection.h"

#include "common/lang/DInteger.h"
#include "win/microedition/io/DSocketStreams.h"
#include "win/microedition/io/SocketSender.h"

namespace tqm::io {

using lang::DExceptionCode::IllegalArgument;
using lang::DExceptionCode::IndexOutOfBounds;
using lang::DExceptionCode::IO;
using lang::DExceptionCode::NullPointer;
using lang::throwException;

namespace {

constexpr int32_t kSocketSchemeLength = 9;  // "socket://"

// The socket library is started once per process; a failed start is tried again next time.
void startSocketLibrary() {
  static bool started = false;
  if (started) return;
  ws2::WSADATA data;
  if (ws2::WSAStartup(ws2::MAKEWORD(1, 1), &data) != 0) throwException(IO, kSocketSource, 335);
  started = true;
}

}  // namespace

DSocketConnection::DSocketConnection(int32_t mode, bool timeouts)
    : m_mode(mode),
      m_timeouts(timeouts),
      m_receiveBuffer(new util::DCyclicBuf(kReceiveBufferSize)) {}

DPtr<DSocketConnection> DSocketConnection::open(DPtr<DString> name, int32_t mode, bool timeouts) {
  startSocketLibrary();
  if (!name || !name->startsWith(u"socket://")) throwException(IllegalArgument, kSocketSource, 342);
  DPtr<DString> rest = name->substring(kSocketSchemeLength);
  int32_t colon = rest->indexOf(u':');
  if (colon <= 0) throwException(IllegalArgument, kSocketSource, 357);

  DPtr<DSocketConnection> connection = new DSocketConnection(mode, timeouts);
  connection->m_host = rest->substring(0, colon);
  connection->m_portText = rest->substring(colon + 1);
  int32_t port = lang::DInteger::parseInt(connection->m_portText, 10);
  // A port that 16 bits cannot hold would reach another service: refuse it.
  if (port < 1 || port > 0xFFFF) throwException(IllegalArgument, kSocketSource, 357);
  connection->m_port = static_cast<uint16_t>(port);
  connection->m_connectedHost = connection->m_host;

  // The socket calls take a narrow host name, so the string's bytes are copied into a std::string
  // for the sender thread.
  DPtr<lang::DbyteArray> hostBytes = connection->m_host->getBytes(false);
  std::string host(reinterpret_cast<const char*>(hostBytes->data),
                   static_cast<size_t>(hostBytes->length));
  connection->m_sender = detail::SocketSender::start(std::move(host), connection->m_port);
  if (!connection->m_sender) throwException(IO, kSocketSource, 369);
  connection->m_url = name;
  return connection;
}

DSocketConnection::~DSocketConnection() { close(); }

// A connection with no sender reads as state 0.
int32_t DSocketConnection::getState() { return m_sender ? m_sender->state() : 0; }

void DSocketConnection::close() {
  if (m_sender) m_sender->stop();
}

DPtr<DInputStream> DSocketConnection::openInputStream() { return new DSocketInputStream(this); }

DPtr<DOutputStream> DSocketConnection::openOutputStream() { return new DSocketOutputStream(this); }

DPtr<DDataInputStream> DSocketConnection::openDataInputStream() {
  DPtr<DInputStream> in = openInputStream();
  if (!in) throwException(IO, kSocketSource, 390);
  return new DDataInputStream(in);
}

DPtr<DDataOutputStream> DSocketConnection::openDataOutputStream() {
  DPtr<DOutputStream> out = openOutputStream();
  if (!out) throwException(IO, kSocketSource, 404);
  return new DDataOutputStream(out);
}

int32_t DSocketConnection::available() {
  // Unless connected, there is no socket to poll, so only what is already buffered counts.
  if (getState() != detail::SocketSender::kConnected) return m_receiveBuffer->getCount();
  ws2::SOCKET s = m_sender->socket();
  // Keeps receiving until the socket has nothing ready or the buffer has no room, so one call can
  // drain several socket reads.
  for (;;) {
    ws2::fd_set readable{1, {s}};
    ws2::timeval poll{0, 0};
    int ready = ws2::select(0, &readable, nullptr, nullptr, &poll);
    if (ready == ws2::SOCKET_ERROR) {
      // An unusable socket would report "nothing yet" for ever: fail the connection instead.
      m_receiveStatus = kSocketError;
      m_sender->closeSocket();
      break;
    }
    if (ready == 0 || !ws2::__WSAFDIsSet(s, &readable)) {
      m_receiveStatus = kIdle;
      break;
    }
    m_receiveStatus = kReceiving;
    util::DCyclicBuf::Region region = m_receiveBuffer->getWriteRegion();
    if (!region.data) {
      m_receiveStatus = kIdle;
      break;
    }
    int received = ws2::recv(s, reinterpret_cast<char*>(region.data), region.length, 0);
    // A failed or empty receive commits nothing, leaving the buffered count unchanged.
    m_receiveBuffer->commitWrite(received > 0 ? received : 0);
    if (received <= 0) {
      m_receiveStatus = received == 0 ? kPeerClosed : kSocketError;
      m_sender->closeSocket();
      break;
    }
    m_receiveStatus = kIdle;
  }
  return m_receiveBuffer->getCount();
}

int32_t DSocketConnection::read(int8_t* buffer, int32_t length) {
  if (!buffer) throwException(NullPointer, kSocketSource, 194);
  if (length < 0) throwException(IndexOutOfBounds, kSocketSource, 197);
  if (length == 0) return 0;
  int32_t state = getState();
  bool empty = m_receiveBuffer->getCount() == 0;
  // Closed with nothing buffered means end of stream, unless the close came from a socket error.
  if (state == detail::SocketSender::kClosed && empty) {
    if (m_receiveStatus == kSocketError) throwException(IO, kSocketSource, 209);
    return -1;
  }
  // Still connecting with nothing buffered is an error rather than a wait.
  if (state != detail::SocketSender::kConnected && empty) throwException(IO, kSocketSource, 219);

  int32_t taken = std::max(m_receiveBuffer->read(buffer, length), 0);
  if (taken == length) return taken;
  // After a close, the bytes that were buffered are returned even when there are fewer than asked
  // for.
  if (state != detail::SocketSender::kConnected) {
    if (taken > 0) return taken;
    if (m_receiveStatus == kSocketError) throwException(IO, kSocketSource, 238);
    return -1;
  }
  // While connected, keeps polling until the request is filled or nothing more has arrived;
  // getting nothing at all gives -1, not 0.
  while (taken < length && available() > 0)
    taken += std::max(m_receiveBuffer->read(buffer + taken, length - taken), 0);
  return taken > 0 ? taken : -1;
}

int32_t DSocketConnection::write(const int8_t* buffer, int32_t length) {
  if (getState() != detail::SocketSender::kConnected) throwException(IO, kSocketSource, 298);
  // A send failed and what was queued is gone: later bytes would arrive out of order.
  if (m_sender->sendStatus() == detail::SocketSender::kFailed)
    throwException(IO, kSocketSource, 301);
  // Zero or negative lengths queue nothing, but only after the state checks, so they still fail on
  // a broken connection.
  if (length <= 0) return 0;
  int32_t queued = m_sender->queue(buffer, length);
  // The queue could not make room for all the bytes.
  if (queued == 0) throwException(IO, kSocketSource, 301);
  return queued;
}

}  // namespace tqm::io
