/*
 * Runs one connection's network work on its own thread. The thread resolves the host if needed,
 * connects, then sends chunks taken from a queue that other threads fill through queue(). The lock
 * guards the running flag, the lookup flag, the thread handle, the queue and the send status, and
 * the condition variable wakes the thread for new bytes or a stop. stop() clears the running flag,
 * wakes the thread and closes the socket so a blocked connect or send returns, then waits for the
 * thread unless it is in a name lookup.
 */
#include "win/microedition/io/SocketSender.h"

#include <cstring>
#include <utility>

#include "platform/threads.h"

namespace tqm::io::detail {

namespace {

constexpr DWORD kStackSize = 4096;

}  // namespace

std::shared_ptr<SocketSender> SocketSender::start(std::string host, uint16_t port) {
  auto sender = std::make_shared<SocketSender>(std::move(host), port);
  // The thread gets its own owner on the heap, so the sender lives until the thread ends even if
  // the connection lets go first. When no thread starts, that owner is freed here.
  auto* threadShare = new std::shared_ptr<SocketSender>(sender);
  DWORD threadId = 0;
  HANDLE thread = CreateThread(nullptr, kStackSize, threadMain, threadShare, 0, &threadId);
  if (!thread) {
    delete threadShare;
    return nullptr;
  }
  // The handle is set under the lock because stop() takes it under the same lock.
  std::lock_guard guard(sender->m_lock);
  sender->m_thread = thread;
  return sender;
}

SocketSender::SocketSender(std::string host, uint16_t port)
    : m_host(std::move(host)),
      m_port(port),
      m_queue(new util::DCyclicBuf(kQueueSize)),
      m_chunk(new lang::DbyteArray(kChunkSize)) {}

SocketSender::~SocketSender() = default;

DWORD SocketSender::threadMain(LPVOID share) {
  auto* threadShare = static_cast<std::shared_ptr<SocketSender>*>(share);
  std::shared_ptr<SocketSender> self = std::move(*threadShare);
  delete threadShare;
  self->run();
  return 0;
}

void SocketSender::run() {
  connect();
  if (m_state != kConnected) return;
  while (sendNext()) {
  }
}

void SocketSender::connect() {
  uint32_t address = ws2::inet_addr(m_host.c_str());
  // A name that is not a numeric address is looked up. The flag tells stop() not to wait on the
  // lookup, since there is no socket yet whose closing could cut it short.
  if (address == INADDR_NONE) {
    {
      std::lock_guard guard(m_lock);
      if (!m_running) return;
      m_resolving = true;
    }
    ws2::hostent* found = ws2::gethostbyname(m_host.c_str());
    {
      std::lock_guard guard(m_lock);
      m_resolving = false;
    }
    if (!found || !found->h_addr_list[0]) {
      m_state = kClosed;
      return;
    }
    std::memcpy(&address, found->h_addr_list[0], sizeof address);
  }

  ws2::SOCKET s = ws2::socket(AF_INET, SOCK_STREAM, 0);
  if (s == ws2::INVALID_SOCKET) {
    m_state = kClosed;
    return;
  }
  {
    // Published under the lock, so that stop() either sees the socket or stops us here.
    std::lock_guard guard(m_lock);
    if (!m_running) {
      ws2::closesocket(s);
      return;
    }
    m_socket = s;
  }
  ws2::sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = ws2::htons(m_port);
  target.sin_addr.s_addr = address;
  if (ws2::connect(s, reinterpret_cast<const ws2::sockaddr*>(&target), sizeof target) ==
      ws2::SOCKET_ERROR) {
    m_state = kClosed;
    return;
  }
  // A close that came first keeps the state at 0.
  int32_t connecting = kConnecting;
  m_state.compare_exchange_strong(connecting, kConnected);
}

bool SocketSender::sendNext() {
  int32_t taken;
  {
    std::unique_lock guard(m_lock);
    m_wake.wait(guard, [this] { return !m_running || m_queue->getCount() > 0; });
    if (!m_running) return false;
    // Takes at most one chunk and sends it outside the lock, so queue() never waits on the
    // network.
    taken = m_queue->read(m_chunk->data, kChunkSize);
    // Once set, a failure status is kept.
    if (m_sendStatus != kFailed) m_sendStatus = kSending;
  }
  const auto* bytes = reinterpret_cast<const char*>(m_chunk->data);
  for (int32_t sent = 0; sent < taken;) {
    int n = ws2::send(m_socket, bytes + sent, taken - sent, 0);
    if (n == ws2::SOCKET_ERROR) {
      // What is still queued can no longer reach the peer in order: drop it.
      std::lock_guard guard(m_lock);
      m_sendStatus = kFailed;
      m_queue->clear();
      // The thread keeps running so that stop() ends it as usual; the connection refuses further
      // writes once the status is kFailed.
      return true;
    }
    sent += n;
  }
  std::lock_guard guard(m_lock);
  if (m_queue->getCount() == 0 && m_sendStatus != kFailed) m_sendStatus = kIdle;
  return true;
}

int32_t SocketSender::queue(const int8_t* bytes, int32_t length) {
  int32_t queued = 0;
  {
    std::lock_guard guard(m_lock);
    int32_t free = m_queue->getFree();
    // Grows by the shortfall: with 100 bytes free and 300 to queue, it grows by 200. If the room
    // is still not there, nothing is queued.
    if (free < length) m_queue->grow(length - free);
    if (m_queue->getFree() >= length) queued = m_queue->write(bytes, length);
  }
  if (queued > 0) m_wake.notify_one();
  return queued;
}

void SocketSender::closeSocket() {
  // The exchange lets only one caller close the socket when stop() and a failing read both get
  // here.
  ws2::SOCKET s = m_socket.exchange(ws2::INVALID_SOCKET);
  if (s != ws2::INVALID_SOCKET) ws2::closesocket(s);
  m_state = kClosed;
}

void SocketSender::stop() {
  bool resolving;
  HANDLE thread;
  {
    std::lock_guard guard(m_lock);
    m_running = false;
    resolving = m_resolving;
    thread = std::exchange(m_thread, nullptr);
  }
  m_wake.notify_all();
  closeSocket();
  if (!thread) return;
  if (!resolving) WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}

}  // namespace tqm::io::detail
