#pragma once
// A TCP client connection for "socket://host:port" addresses. The application's thread never
// waits on the network: connecting and sending run on the connection's sender thread, writes
// only queue, and reads poll the socket and take what has arrived.
#include <cstdint>
#include <memory>

#include "common/microedition/io/DConnection.h"
#include "common/util/DCyclicBuf.h"

namespace tqm::io {

namespace detail {
class SocketSender;
}  // namespace detail

inline constexpr const char16_t* kSocketSource =
    u"..\\..\\src\\win\\microedition\\io\\DSocketConnection";

class DSocketConnection : public DStreamConnection {
 public:
  enum ReceiveStatus : int32_t { kIdle = 0, kReceiving = 1, kPeerClosed = -1, kSocketError = -2 };

  static constexpr int32_t kReceiveBufferSize = 4096;

  // Starts connecting to the address ("socket://" host ":" port, port 1 to 65535).
  static DPtr<DSocketConnection> open(DPtr<DString> name, int32_t mode, bool timeouts);

  DSocketConnection(const DSocketConnection&) = delete;
  DSocketConnection& operator=(const DSocketConnection&) = delete;
  ~DSocketConnection() override;

  int32_t getState() override;
  // Stops the sender thread, cutting short a connect or send in progress, and closes the
  // socket; received bytes stay readable.
  void close() override;
  DPtr<DDataInputStream> openDataInputStream() override;
  DPtr<DInputStream> openInputStream() override;
  DPtr<DDataOutputStream> openDataOutputStream() override;
  DPtr<DOutputStream> openOutputStream() override;

  // Moves what the socket has received into the receive buffer without waiting; returns the
  // number of bytes buffered. A closed peer or a socket error closes the connection.
  int32_t available();
  // Takes up to `length` received bytes without waiting; -1 when none, DIOException when
  // the connection failed.
  int32_t read(int8_t* buffer, int32_t length);
  // Queues the bytes for the sender thread; DIOException unless connected and sending works.
  int32_t write(const int8_t* buffer, int32_t length);

  DPtr<DString> getUrl() const { return m_url; }
  DPtr<DString> getHost() const { return m_host; }
  int32_t getPort() const { return m_port; }
  int32_t getReceiveStatus() const { return m_receiveStatus; }

 private:
  DSocketConnection(int32_t mode, bool timeouts);

  int32_t m_mode;
  bool m_timeouts;
  uint16_t m_port = 0;
  DPtr<DString> m_connectedHost;
  DPtr<DString> m_url;
  int32_t m_receiveStatus = kIdle;
  DPtr<util::DCyclicBuf> m_receiveBuffer;
  DPtr<DString> m_host;
  DPtr<DString> m_portText;
  std::shared_ptr<detail::SocketSender> m_sender;
};

}  // namespace tqm::io
