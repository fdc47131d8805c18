#pragma once
// A TCP peer on 127.0.0.1 for tests of the socket and HTTP clients: it listens on an
// ephemeral port and hands out the accepted connections, which the test scripts byte by byte.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "support/Patience.h"

namespace loopback {

using ::eventually;

class Peer {
 public:
  explicit Peer(int fd = -1) : m_fd(fd) {}
  Peer(Peer&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
  Peer& operator=(Peer&& other) noexcept {
    std::swap(m_fd, other.m_fd);
    return *this;
  }
  ~Peer() { close(); }

  bool valid() const { return m_fd >= 0; }

  void send(const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
      ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }

  // Reads until `count` bytes came, the peer closed, or `limit` passed.
  std::string receive(size_t count, std::chrono::milliseconds limit = kPatience) {
    std::string got;
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (got.size() < count) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd fd{m_fd, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0) break;
      char buffer[4096];
      ssize_t n = ::recv(m_fd, buffer, std::min(sizeof buffer, count - got.size()), 0);
      if (n <= 0) break;
      got.append(buffer, static_cast<size_t>(n));
    }
    return got;
  }

  // Reads until the received bytes end with `marker`.
  std::string receiveUntil(const std::string& marker, std::chrono::milliseconds limit = kPatience) {
    std::string got;
    while (got.size() < marker.size() || got.compare(got.size() - marker.size(), marker.size(), marker) != 0) {
      std::string next = receive(1, limit);
      if (next.empty()) break;
      got += next;
    }
    return got;
  }

  // Ends the connection with a reset instead of an orderly close.
  void reset() {
    linger hard{1, 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    close();
  }

  void close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
  }

 private:
  int m_fd;
};

class Server {
 public:
  explicit Server(int backlog = 8) {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_fd, backlog);
    socklen_t size = sizeof address;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size);
    m_port = ntohs(address.sin_port);
  }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;
  ~Server() { ::close(m_fd); }

  uint16_t port() const { return m_port; }

  // Whether a connection waits to be accepted within `limit`; it is left waiting.
  bool pending(std::chrono::milliseconds limit = kPatience) const {
    pollfd fd{m_fd, POLLIN, 0};
    return ::poll(&fd, 1, static_cast<int>(limit.count())) > 0;
  }

  // The next connection, or an invalid peer when none came within `limit`.
  Peer accept(std::chrono::milliseconds limit = kPatience) {
    if (!pending(limit)) return Peer();
    return Peer(::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC));
  }

 private:
  int m_fd = -1;
  uint16_t m_port = 0;
};

// A port on which nothing listens (bound for a moment, then released).
inline uint16_t refusedPort() {
  Server probe;
  return probe.port();
}

// A listener whose backlog is full, so that a further connect hangs until given up.
class Unresponsive {
 public:
  Unresponsive() : m_server(0) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(m_server.port());
    for (int& fd : m_fillers) {
      fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    // The handshakes run in the kernel, which a busy machine may put off. A backlog of 0 is
    // full with one connection queued; until then a further one could still be taken.
    m_server.pending();
  }
  ~Unresponsive() {
    for (int fd : m_fillers) ::close(fd);
  }
  uint16_t port() const { return m_server.port(); }

 private:
  Server m_server;
  int m_fillers[4] = {};
};

}  // namespace loopback
