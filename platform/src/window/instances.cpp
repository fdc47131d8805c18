#include "instances.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../backend/backend.h"
#include "platform/module.h"
#include "platform/text.h"

namespace platform::windows {

namespace {

constexpr char kFrontRequest = 'F';
// A request is one byte written right after connecting; a peer that stalls is dropped.
constexpr int kRequestWaitMs = 50;

struct Published {
  pid_t owner;  // a forked child shares the descriptors but not the window
  int lockFd;
  int listenFd;
  std::string socketPath;
  std::string lockPath;
};

std::map<HWND, Published>& published() {
  static std::map<HWND, Published> windows;
  return windows;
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
  Published name{getpid(), -1, -1, base + ".socket", base + ".lock"};
  auto address = addressOf(name.socketPath);
  if (!address) return std::nullopt;
  name.lockFd = lockFile(name.lockPath);
  if (name.lockFd < 0) return std::nullopt;
  unlink(name.socketPath.c_str());
  name.listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (name.listenFd < 0 ||
      bind(name.listenFd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
      listen(name.listenFd, 8) != 0) {
    if (name.listenFd >= 0) close(name.listenFd);
    unlink(name.lockPath.c_str());
    close(name.lockFd);
    return std::nullopt;
  }
  return name;
}

bool frontRequested(int listenFd) {
  bool requested = false;
  for (int peer; (peer = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; close(peer)) {
    pollfd wait{peer, POLLIN, 0};
    char request = 0;
    if (poll(&wait, 1, kRequestWaitMs) == 1 && read(peer, &request, 1) == 1)
      requested |= request == kFrontRequest;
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
  close(name.listenFd);
  close(name.lockFd);
  published().erase(found);
}

HWND findOtherProcessWindow(std::u16string_view className, std::u16string_view title) {
  if (!currentScreenBackend().sharesDesktop()) return nullptr;
  std::string socketPath = namePath(className, title) + ".socket";
  int fd = connectTo(socketPath);
  if (fd < 0) return nullptr;
  close(fd);
  for (const std::string& known : otherWindows())
    if (known == socketPath) return reinterpret_cast<HWND>(const_cast<std::string*>(&known));
  return reinterpret_cast<HWND>(&otherWindows().emplace_back(socketPath));
}

bool bringOtherProcessWindowToFront(HWND handle) {
  for (const std::string& known : otherWindows()) {
    if (reinterpret_cast<HWND>(const_cast<std::string*>(&known)) != handle) continue;
    int fd = connectTo(known);
    if (fd < 0) return false;
    bool sent = write(fd, &kFrontRequest, 1) == 1;
    close(fd);
    return sent;
  }
  return false;
}

void serveFrontRequests() {
  std::vector<HWND> asked;
  for (auto& [handle, name] : published())
    if (name.owner == getpid() && frontRequested(name.listenFd)) asked.push_back(handle);
  // Activation runs window procedures, which may destroy windows.
  for (HWND handle : asked) {
    SetForegroundWindow(handle);
    currentScreenBackend().raiseWindow();
  }
}

}  // namespace platform::windows
