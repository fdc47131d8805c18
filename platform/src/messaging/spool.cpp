// The message spool: one folder with "outbox" and "inbox" in it. Each message is a file whose
// first line is the address (the destination, or the sender) and whose rest is the text, in
// UTF-8, without its final line break. Names starting with "." are files still being written.
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/text.h"
#include "platform/messaging.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// Fixed IDs that messageStores reports for its one store and that store's inbox.
const EntryId kStoreId = {'S', 'M', 'S', ' ', 's', 't', 'o', 'r', 'e'};
const EntryId kInboxId = {'S', 'M', 'S', ' ', 'i', 'n', 'b', 'o', 'x'};

// 100-nanosecond intervals from 1601-01-01 to 1970-01-01.
constexpr uint64_t kUnixEpochTicks = 116444736000000000ULL;

// Converts a file time to 100-nanosecond ticks since 1601, clamping times before 1970 to the Unix
// epoch, and splits the result into its low and high 32 bits.
FILETIME fileTimeOf(fs::file_time_type written) {
  auto sinceUnixEpoch = std::chrono::file_clock::to_sys(written).time_since_epoch();
  auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(
                   sinceUnixEpoch)
                   .count();
  uint64_t value = kUnixEpochTicks + static_cast<uint64_t>(std::max<int64_t>(ticks, 0));
  return {static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

// Empty names are skipped too.
bool isMessageName(const std::string& name) { return !name.empty() && name[0] != '.'; }

class SpoolBackend : public MessagingBackend {
 public:
  explicit SpoolBackend(std::string folder) : m_folder(std::move(folder)) {
    // Errors creating the folders are ignored here.
    std::error_code ignored;
    fs::create_directories(m_folder / "outbox", ignored);
    fs::create_directories(m_folder / "inbox", ignored);
  }
  ~SpoolBackend() override { stopWatching(); }

  std::vector<MessageStoreInfo> messageStores() override {
    return {{u"SMS", kStoreId, kInboxId}};
  }

  // Reads every message file on each call. "555\nHello\n" gives sender "555" and text "Hello". A
  // file with no line break is all sender with empty text, and only one final line break is
  // dropped. The entry ID is the file name, and the flags are 0.
  std::vector<StoredMessage> inbox() override {
    std::vector<StoredMessage> messages;
    std::error_code error;
    // If the folder can't be opened, the iterator is empty and no messages are returned.
    for (const auto& entry : fs::directory_iterator(m_folder / "inbox", error)) {
      std::string name = entry.path().filename().string();
      if (!isMessageName(name) || !entry.is_regular_file(error)) continue;
      std::ifstream file(entry.path(), std::ios::binary);
      std::stringstream content;
      content << file.rdbuf();
      std::string text = content.str();
      size_t lineEnd = text.find('\n');
      std::string sender = text.substr(0, lineEnd);
      text = lineEnd == std::string::npos ? "" : text.substr(lineEnd + 1);
      if (!text.empty() && text.back() == '\n') text.pop_back();
      messages.push_back({text::fromUtf8(sender), text::fromUtf8(text),
                          EntryId(name.begin(), name.end()),
                          fileTimeOf(entry.last_write_time(error)), 0});
    }
    return messages;
  }

  HRESULT sendSms(const OutgoingSms& message) override {
    std::string address = text::toUtf8(message.address);
    // International numbers get a '+' written in front, the same form SmsGetSMSC takes apart.
    if (message.addressType == SMSAT_INTERNATIONAL) address = "+" + address;
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // The name is milliseconds since the epoch plus a per-backend sequence number, so two sends
    // within one millisecond still get different names.
    std::string name = std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) +
                       "-" + std::to_string(++m_sent) + ".sms";
    fs::path finished = m_folder / "outbox" / name;
    // The file is written under a dot name and then renamed, so readers that skip dot names never
    // see a half-written file.
    fs::path partial = m_folder / "outbox" / ("." + name);
    {
      std::ofstream file(partial, std::ios::binary);
      file << address << '\n' << text::toUtf8(message.text) << '\n';
      // Returns E_FAIL before the rename if the write didn't reach the file.
      if (!file.flush()) return E_FAIL;
    }
    std::error_code error;
    fs::rename(partial, finished, error);
    return error ? E_FAIL : S_OK;
  }

  std::u16string smsc() override {
    // Only the first line of the "smsc" file is read; a missing file yields an empty string.
    std::ifstream file(m_folder / "smsc");
    std::string number;
    std::getline(file, number);
    return text::fromUtf8(number);
  }

  void startWatching(std::function<void(const EntryId&)> arrived) override {
    // Any running watcher is stopped first, so at most one thread watches at a time. If a
    // descriptor or the watch can't be set up, both descriptors are closed and no thread starts,
    // and no error is reported.
    stopWatching();
    m_changes = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    m_stop = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_changes < 0 || m_stop < 0 ||
        ::inotify_add_watch(m_changes, (m_folder / "inbox").c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
      closeWatch();
      return;
    }
    m_watcher = std::thread([this, arrived = std::move(arrived)] { watch(arrived); });
  }

  void stopWatching() override {
    if (!m_watcher.joinable()) return;
    ::eventfd_write(m_stop, 1);
    m_watcher.join();
    closeWatch();
  }

 private:
  // Runs on the watcher thread until the stop event is signalled, calling arrived with each new
  // message file's name as its entry ID.
  void watch(const std::function<void(const EntryId&)>& arrived) {
    pollfd fds[2] = {{m_changes, POLLIN, 0}, {m_stop, POLLIN, 0}};
    alignas(inotify_event) char buffer[4096];
    // poll is retried when a signal interrupts it; any other error ends the thread.
    while (::poll(fds, 2, -1) >= 0 || errno == EINTR) {
      if (fds[1].revents) return;
      if (!(fds[0].revents & POLLIN)) continue;
      ssize_t length = ::read(m_changes, buffer, sizeof buffer);
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        // Records vary in length: a header followed by len bytes of name, so the next record
        // starts after both.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        std::string name = event->len ? event->name : "";
        if (isMessageName(name)) arrived(EntryId(name.begin(), name.end()));
      }
    }
  }

  void closeWatch() {
    if (m_changes >= 0) ::close(m_changes);
    if (m_stop >= 0) ::close(m_stop);
    m_changes = m_stop = -1;
  }

  fs::path m_folder;
  // Sequence number for outbox file names.
  std::atomic<unsigned> m_sent{0};
  // A value of -1 means the descriptor is not open.
  int m_changes = -1;
  int m_stop = -1;
  std::thread m_watcher;
};

}  // namespace

std::shared_ptr<MessagingBackend> makeSpoolBackend(std::string folder) {
  return std::make_shared<SpoolBackend>(std::move(folder));
}

}  // namespace platform
