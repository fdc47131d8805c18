#include "instances.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../backend/backend.h"
#include "../system/quit_signals.h"
#include "platform/module.h"
#include "platform/text.h"
#include "platform/time.h"

namespace platform::windows {

namespace {

constexpr char kFrontRequest = 'F';
// A request is one byte written right after connecting, but a start on a busy machine may send
// it much later: its connection waits for the byte across passes of the loop, this long on the
// program's clock before it is dropped.
constexpr uint64_t kRequestWaitMs = 30000;
// Connections waiting at once; the oldest gives way to a new one, so a flood cannot grow the list.
constexpr size_t kMaxWaiting = 64;
// How long a look-up waits for a process that holds a name to publish its window; one that
// takes longer is taken as running all the same.
constexpr auto kOwnerWait = std::chrono::seconds(10);
constexpr auto kOwnerPoll = std::chrono::milliseconds(2);

struct Waiting {
  int fd;
  uint64_t since;  // tick of its accepting
};

struct Published {
  pid_t owner;  // a forked child shares the descriptors but not the window
  int lockFd;
  int listenFd;
  std::string socketPath;
  std::string lockPath;
  std::deque<Waiting> waiting;  // accepted connections whose request has not come yet
};

std::map<HWND, Published>& published() {
  static std::map<HWND, Published> windows;
  return windows;
}

// Names that a look-up of this process found free, by path without suffix: their locks stay
// held until a window of the name is published or the process ends, so that a process that
// looks meanwhile waits for that window instead of finding the name free as well.
class HeldNames {
 public:
  ~HeldNames() { releaseAll(); }

  bool holds(const std::string& base) const { return m_locks.count(base) != 0; }
  void hold(const std::string& base, int lockFd) { m_locks[base] = {getpid(), lockFd}; }
  // The held lock, now the caller's; -1 when the name is not held.
  int take(const std::string& base) {
    auto found = m_locks.find(base);
    if (found == m_locks.end()) return -1;
    const int lockFd = found->second.lockFd;
    m_locks.erase(found);
    return lockFd;
  }
  void releaseAll() {
    for (auto& [base, lock] : m_locks) {
      if (lock.owner == getpid()) unlink((base + ".lock").c_str());
      close(lock.lockFd);
    }
    m_locks.clear();
  }

 private:
  struct Lock {
    pid_t owner;
    int lockFd;
  };
  std::map<std::string, Lock> m_locks;
};

HeldNames& heldNames() {
  static HeldNames names;
  return names;
}

// Handles given out for other processes' windows: each is the address of its socket's path.
std::list<std::string>& otherWindows() {
  static std::list<std::string> paths;
  return paths;
}

std::string programFolder() {
  std::u16string file(4096, u'\0');
  file.resize(GetModuleFileNameW(nullptr, file.data(), static_cast<DWORD>(file.size())));
  return text::toUtf8(file.substr(0, file.rfind(u'\\') + 1));
}

// The user's own runtime folder where there is one; its name hashes folder, class and title.
std::string namePath(std::u16string_view className, std::u16string_view title) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::filesystem::path folder = runtime && *runtime ? std::filesystem::path(runtime)
                                                     : std::filesystem::temp_directory_path();
  std::string key = programFolder() + '\0' + text::toUtf8(text::toLowerAscii(className)) + '\0' +
                    text::toUtf8(title);
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : key) hash = (hash ^ c) * 1099511628211ull;
  char name[64];
  std::snprintf(name, sizeof name, "window-%u-%016llx", static_cast<unsigned>(getuid()),
                static_cast<unsigned long long>(hash));
  return (folder / name).string();
}

std::optional<sockaddr_un> addressOf(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return std::nullopt;
  path.copy(address.sun_path, path.size());
  return address;
}

// A connected socket to the owner of `socketPath`, or -1 when none listens there.
int connectTo(const std::string& socketPath) {
  auto address = addressOf(socketPath);
  if (!address) return -1;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool sameFile(int fd, const std::string& path) {
  struct stat opened, named;
  return fstat(fd, &opened) == 0 && stat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// The lock on the file at `path`, or -1 while another process holds it. An owner removes the
// file when it lets go, so a lock won on a file no longer at the path is tried again.
int lockFile(const std::string& path) {
  for (;;) {
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      return -1;
    }
    if (sameFile(fd, path)) return fd;
    close(fd);
  }
}

// Holding the lock makes this process the owner: a socket file left by one that crashed is
// stale and can go.
std::optional<Published> takeName(const std::string& base) {
  Published name{getpid(), -1, -1, base + ".socket", base + ".lock", {}};
  auto address = addressOf(name.socketPath);
  if (!address) return std::nullopt;
  name.lockFd = heldNames().take(base);
  if (name.lockFd < 0) name.lockFd = lockFile(name.lockPath);
  if (name.lockFd < 0) return std::nullopt;
  unlink(name.socketPath.c_str());
  name.listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  // Starts that come together all connect before the owner's loop first accepts.
  if (name.listenFd < 0 ||
      bind(name.listenFd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
      listen(name.listenFd, SOMAXCONN) != 0) {
    if (name.listenFd >= 0) close(name.listenFd);
    unlink(name.lockPath.c_str());
    close(name.lockFd);
    return std::nullopt;
  }
  return name;
}

void acceptWaiting(Published& name, uint64_t now) {
  for (int peer;
       (peer = accept4(name.listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;) {
    if (name.waiting.size() == kMaxWaiting) {
      close(name.waiting.front().fd);
      name.waiting.pop_front();
    }
    name.waiting.push_back({peer, now});
  }
}

// Whether a waiting connection asked for the front. Never waits: a connection whose byte has
// not come stays, unless it has waited too long; one that sent or closed goes.
bool frontRequested(Published& name) {
  const uint64_t now = GetTickCount();
  acceptWaiting(name, now);
  bool requested = false;
  for (auto peer = name.waiting.begin(); peer != name.waiting.end();) {
    char request = 0;
    const ssize_t got = recv(peer->fd, &request, 1, MSG_DONTWAIT);
    const bool silent = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
    if (silent && now - peer->since < kRequestWaitMs) {
      ++peer;
      continue;
    }
    requested |= got == 1 && request == kFrontRequest;
    close(peer->fd);
    peer = name.waiting.erase(peer);
  }
  return requested;
}

}  // namespace

void publishWindow(HWND handle, std::u16string_view className, std::u16string_view title) {
  if (!currentScreenBackend().sharesDesktop() || published().count(handle)) return;
  if (auto name = takeName(namePath(className, title))) published()[handle] = *name;
}

void withdrawWindow(HWND handle) {
  auto found = published().find(handle);
  if (found == published().end()) return;
  const Published& name = found->second;
  if (name.owner == getpid()) {
    unlink(name.socketPath.c_str());
    unlink(name.lockPath.c_str());
  }
  for (const Waiting& peer : name.waiting) close(peer.fd);
  close(name.listenFd);
  close(name.lockFd);
  published().erase(found);
}

HWND findOtherProcessWindow(std::u16string_view className, std::u16string_view title) {
  if (!currentScreenBackend().sharesDesktop()) return nullptr;
  const std::string base = namePath(className, title);
  if (heldNames().holds(base)) return nullptr;
  const std::string socketPath = base + ".socket";
  // The lock first: a process that holds it without a listening socket yet is between its own
  // look-up and its window, and is waited for. Asked to end meanwhile, this one gives way.
  const auto giveUp = std::chrono::steady_clock::now() + kOwnerWait;
  for (;;) {
    if (int lockFd = lockFile(base + ".lock"); lockFd >= 0) {
      heldNames().hold(base, lockFd);
      return nullptr;
    }
    if (int fd = connectTo(socketPath); fd >= 0) {
      close(fd);
      break;
    }
    if (quitSignalPending() || std::chrono::steady_clock::now() > giveUp) break;
    std::this_thread::sleep_for(kOwnerPoll);
  }
  for (const std::string& known : otherWindows())
    if (known == socketPath) return reinterpret_cast<HWND>(const_cast<std::string*>(&known));
  return reinterpret_cast<HWND>(&otherWindows().emplace_back(socketPath));
}

bool bringOtherProcessWindowToFront(HWND handle) {
  for (const std::string& known : otherWindows()) {
    if (reinterpret_cast<HWND>(const_cast<std::string*>(&known)) != handle) continue;
    int fd = connectTo(known);
    if (fd < 0) return false;
    // The running game may have closed the connection meanwhile: that must not end this one.
    const bool sent = send(fd, &kFrontRequest, 1, MSG_NOSIGNAL) == 1;
    close(fd);
    return sent;
  }
  return false;
}

void releaseHeldNames() { heldNames().releaseAll(); }

void serveFrontRequests() {
  std::vector<HWND> asked;
  for (auto& [handle, name] : published())
    if (name.owner == getpid() && frontRequested(name)) asked.push_back(handle);
  // Activation runs window procedures, which may destroy windows.
  for (HWND handle : asked) {
    SetForegroundWindow(handle);
    currentScreenBackend().raiseWindow();
  }
}

}  // namespace platform::windows
