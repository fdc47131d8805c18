#pragma once
// The sender thread of a socket connection and what it shares with the application's thread:
// the connection state, the send queue under its own lock, and the socket. The thread never
// touches the connection object itself (nor any reference count the application's thread
// uses): it owns a share of this object, which lives until both sides are done with it.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "common/lang/DPrimitiveArray.h"
#include "common/util/DCyclicBuf.h"
#include "platform/winsock.h"

namespace tqm::io::detail {

class SocketSender {
 public:
  static constexpr int32_t kQueueSize = 4096;
  static constexpr int32_t kChunkSize = 1024;

  enum State : int32_t { kClosed = 0, kConnecting = 1, kConnected = 2 };
  enum SendStatus : int32_t { kIdle = 0, kSending = 1, kFailed = -2 };

  // Starts a thread that connects to `host` (a name or a dotted address) and `port`, then
  // sends what is queued; null when the thread cannot be started.
  static std::shared_ptr<SocketSender> start(std::string host, uint16_t port);

  SocketSender(std::string host, uint16_t port);
  SocketSender(const SocketSender&) = delete;
  SocketSender& operator=(const SocketSender&) = delete;
  ~SocketSender();

  int32_t state() const { return m_state; }
  int32_t sendStatus() const { return m_sendStatus; }
  ws2::SOCKET socket() const { return m_socket; }

  // Appends to the send queue, growing it when the bytes do not fit, and wakes the thread;
  // returns the number of bytes queued.
  int32_t queue(const int8_t* bytes, int32_t length);

  // Closes the socket, which cuts short a connect or send in progress; state becomes 0.
  void closeSocket();
  // Ends the thread and closes the socket. Waits for the thread, except while it resolves the
  // host name (which cannot be interrupted): the thread then ends on its own afterwards.
  void stop();

 private:
  static DWORD threadMain(LPVOID share);
  void run();
  void connect();
  // Sends one chunk taken from the queue; false when the thread should end.
  bool sendNext();

  const std::string m_host;
  const uint16_t m_port;
  std::atomic<int32_t> m_state{kConnecting};
  std::atomic<int32_t> m_sendStatus{kIdle};
  std::atomic<ws2::SOCKET> m_socket{ws2::INVALID_SOCKET};

  std::mutex m_lock;  // guards everything below
  std::condition_variable m_wake;
  lang::DPtr<util::DCyclicBuf> m_queue;
  bool m_running = true;
  bool m_resolving = false;
  HANDLE m_thread = nullptr;

  lang::DPtr<lang::DbyteArray> m_chunk;  // the sender thread's own
};

}  // namespace tqm::io::detail
