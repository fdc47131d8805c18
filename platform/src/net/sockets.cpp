// Winsock sockets over BSD sockets. Every descriptor is non-blocking underneath; a blocking
// call waits with poll on the socket and on the socket's close signal, so that closesocket
// from another thread cuts it short, as on the platform.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/winsock.h"

namespace ws2 {

namespace {

// The destructor closes both descriptors, so they live as long as any shared_ptr to the entry.
struct SocketEntry {
  int fd = -1;
  int closeSignal = -1;  // an eventfd that turns readable when the socket is closed

  ~SocketEntry() {
    if (fd >= 0) ::close(fd);
    if (closeSignal >= 0) ::close(closeSignal);
  }
};

// Handles are never reused, so a stale handle can never reach another connection's socket.
// An entry leaves the table on closesocket; its descriptor closes when the last call still
// using it returns.
struct SocketTable {
  std::mutex lock;
  std::unordered_map<SOCKET, std::shared_ptr<SocketEntry>> entries;
  // Handles start at 0x100 and only grow.
  SOCKET nextHandle = 0x100;
};

SocketTable& table() {
  // The table is never deleted, so calls made during exit still find it.
  static auto* sockets = new SocketTable();
  return *sockets;
}

// The returned shared_ptr keeps the entry alive for the whole call, even if closesocket removes it
// from the table meanwhile.
std::shared_ptr<SocketEntry> lookup(SOCKET s) {
  SocketTable& t = table();
  std::lock_guard guard(t.lock);
  auto found = t.entries.find(s);
  return found == t.entries.end() ? nullptr : found->second;
}

// Waits without limit until the socket reports one of `events`; false when it was closed.
bool waitUntil(const SocketEntry& entry, short events) {
  pollfd fds[2] = {{entry.fd, events, 0}, {entry.closeSignal, POLLIN, 0}};
  for (;;) {
    int n = ::poll(fds, 2, -1);
    if (n < 0 && errno == EINTR) continue;
    // The close signal is checked first, so a closed socket fails even when data is also ready.
    if (n < 0 || fds[1].revents) return false;
    if (fds[0].revents) return true;
  }
}

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

int WSAStartup(WORD versionRequested, WSADATA* data) {
  // The low byte is the major version: MAKEWORD(2, 2) has a low byte of 2 and passes, while a
  // major version of 0 is refused.
  if ((versionRequested & 0xFF) < 1) return WSAVERNOTSUPPORTED;
  if (data) {
    std::memset(data, 0, sizeof *data);
    data->wVersion = versionRequested;
    data->wHighVersion = MAKEWORD(2, 2);
    std::strcpy(data->szDescription, "BSD sockets");
    std::strcpy(data->szSystemStatus, "Running");
    data->iMaxSockets = 0xFFFF;
  }
  return 0;
}

SOCKET socket(int family, int type, int protocol) {
  // Only IPv4 stream sockets are supported.
  if (family != AF_INET || type != SOCK_STREAM) return INVALID_SOCKET;
  auto entry = std::make_shared<SocketEntry>();
  entry->fd = ::socket(PF_INET, ::SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol);
  entry->closeSignal = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  // If either descriptor failed, the entry's destructor closes the one that succeeded.
  if (entry->fd < 0 || entry->closeSignal < 0) return INVALID_SOCKET;
  SocketTable& t = table();
  std::lock_guard guard(t.lock);
  SOCKET handle = t.nextHandle++;
  t.entries.emplace(handle, std::move(entry));
  return handle;
}

int connect(SOCKET s, const sockaddr* address, int addressLength) {
  auto entry = lookup(s);
  if (!entry || !address || addressLength < static_cast<int>(sizeof(sockaddr_in)) ||
      address->sa_family != AF_INET)
    return SOCKET_ERROR;
  // A native address is rebuilt from the port and address, which are already in network order.
  const auto& in = *reinterpret_cast<const sockaddr_in*>(address);
  ::sockaddr_in target{};
  target.sin_family = PF_INET;
  target.sin_port = in.sin_port;
  target.sin_addr.s_addr = in.sin_addr.s_addr;
  if (::connect(entry->fd, reinterpret_cast<::sockaddr*>(&target), sizeof target) == 0) return 0;
  // On the non-blocking descriptor, EINPROGRESS is the normal reply. The connect completes when
  // the socket turns writable, and SO_ERROR then tells whether it succeeded.
  if (errno != EINPROGRESS && errno != EINTR) return SOCKET_ERROR;
  if (!waitUntil(*entry, POLLOUT)) return SOCKET_ERROR;
  int error = 0;
  socklen_t size = sizeof error;
  if (::getsockopt(entry->fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
    return SOCKET_ERROR;
  return 0;
}

int send(SOCKET s, const char* buffer, int length, int) {
  auto entry = lookup(s);
  if (!entry || !buffer || length < 0) return SOCKET_ERROR;
  for (;;) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE. Partial sends
    // are returned as they are.
    ssize_t n = ::send(entry->fd, buffer, static_cast<size_t>(length), MSG_NOSIGNAL);
    if (n >= 0) return static_cast<int>(n);
    if (errno == EINTR) continue;
    if (!wouldBlock(errno) || !waitUntil(*entry, POLLOUT)) return SOCKET_ERROR;
  }
}

int recv(SOCKET s, char* buffer, int length, int) {
  auto entry = lookup(s);
  if (!entry || !buffer || length < 0) return SOCKET_ERROR;
  for (;;) {
    ssize_t n = ::recv(entry->fd, buffer, static_cast<size_t>(length), 0);
    // A return of 0 means the peer closed in order.
    if (n >= 0) return static_cast<int>(n);
    if (errno == EINTR) continue;
    if (!wouldBlock(errno) || !waitUntil(*entry, POLLIN)) return SOCKET_ERROR;
  }
}

// Each socket in each set becomes its own pollfd, so a socket listed in two sets is polled twice.
int select(int, fd_set* readSet, fd_set* writeSet, fd_set* exceptSet, const timeval* timeout) {
  struct Watched {
    fd_set* set;
    SOCKET socket;
    std::shared_ptr<SocketEntry> entry;
  };
  fd_set* const sets[] = {readSet, writeSet, exceptSet};
  const short interest[] = {POLLIN, POLLOUT, POLLPRI};
  const short readyWhen[] = {POLLIN | POLLHUP | POLLERR, POLLOUT | POLLHUP | POLLERR, POLLPRI};

  std::vector<Watched> watched;
  std::vector<pollfd> fds;
  std::vector<short> ready;
  for (int k = 0; k < 3; ++k) {
    if (!sets[k]) continue;
    // A count beyond the set capacity, or any unknown handle, fails the whole call.
    if (sets[k]->fd_count > kFdSetCapacity) return SOCKET_ERROR;
    for (unsigned i = 0; i < sets[k]->fd_count; ++i) {
      auto entry = lookup(sets[k]->fd_array[i]);
      if (!entry) return SOCKET_ERROR;
      fds.push_back({entry->fd, interest[k], 0});
      ready.push_back(readyWhen[k]);
      watched.push_back({sets[k], sets[k]->fd_array[i], std::move(entry)});
    }
  }
  int wait = -1;
  if (timeout) {
    // Microseconds round up: {0, 1500} gives 2 ms and {1, 0} gives 1000 ms. A negative result
    // polls without waiting, and a null timeout waits without limit.
    long ms = timeout->tv_sec * 1000 + (timeout->tv_usec + 999) / 1000;
    wait = ms < 0 ? 0 : static_cast<int>(ms);
  }
  int n;
  do {
    n = ::poll(fds.data(), fds.size(), wait);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return SOCKET_ERROR;

  // The sets are rewritten in place, keeping only ready sockets in their original order.
  for (fd_set* set : sets)
    if (set) set->fd_count = 0;
  int count = 0;
  for (size_t i = 0; i < watched.size(); ++i) {
    // Hang-up and error count as readable or writable, so the next recv or send reports the
    // failure.
    if (!(fds[i].revents & ready[i])) continue;
    watched[i].set->fd_array[watched[i].set->fd_count++] = watched[i].socket;
    ++count;
  }
  // The count is of set memberships, so a socket ready in two sets counts twice.
  return count;
}

int __WSAFDIsSet(SOCKET s, fd_set* set) {
  if (!set) return 0;
  // The capacity bound keeps a bad count from reading past the array.
  for (unsigned i = 0; i < set->fd_count && i < kFdSetCapacity; ++i)
    if (set->fd_array[i] == s) return 1;
  return 0;
}

int closesocket(SOCKET s) {
  std::shared_ptr<SocketEntry> entry;
  {
    SocketTable& t = table();
    std::lock_guard guard(t.lock);
    auto found = t.entries.find(s);
    if (found == t.entries.end()) return SOCKET_ERROR;
    // Removing the entry under the lock makes new lookups fail. The eventfd is never read, so it
    // stays readable and wakes both current and later waiters.
    entry = std::move(found->second);
    t.entries.erase(found);
  }
  // Wakes every call still waiting on this socket; the last of them closes the descriptor.
  eventfd_write(entry->closeSignal, 1);
  return 0;
}

}  // namespace ws2
