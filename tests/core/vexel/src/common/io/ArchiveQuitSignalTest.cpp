// Nothing serves a quit signal or a close of the window while the game's data loads, and one
// entry of a solid 7z archive can take seconds to decode on a busy machine: a decoder gives way
// to a pending stop between blocks, failing the read. Each case stops a child of its own.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

#include "common/io/DArchive.h"
#include "common/io/DByteArrayInputStream.h"
#include "platform/backend.h"
#include "platform/quit_signals.h"
#include "support/ByteArrays.h"
#include "support/DebugCapture.h"
#include "support/FakeClockScope.h"
#include "support/LibarchiveWriter.h"
#include "support/SdlEvents.h"
#include "support/ZipBuilder.h"

namespace archive_quit_signal_test {

using tqm::io::DArchive;
using tqm::io::DByteArrayInputStream;
using tqm::lang::DExceptionBase;
using tqm::lang::DPtr;
using tqm::lang::DString;

// The entry takes about 32 reads. The stop comes late, when the entry's own array takes what
// is left of it: given that much room at once, a decoder would fill it before it looked again.
constexpr int32_t kStopAtRead = 24;
constexpr size_t kEntryBytes = 2 << 20;
// What the child exits with when the entry opened after all, and when a key pressed with the
// close was lost for the message loop.
constexpr int kOpened = 200;
constexpr int kKeyLost = 201;
// The time each read of the archive takes: the window is looked at between any two.
constexpr uint64_t kReadMilliseconds = 50;

enum class Stop { Signal, WindowClose, SdlQuit };

// What the user or the session does at the kStopAtRead-th read.
void ask(Stop stop) {
  if (stop == Stop::Signal) {
    raise(SIGTERM);
    return;
  }
  pushSdlKey(SDL_KEYDOWN, SDLK_a);
  if (stop == Stop::WindowClose) {
    pushSdlWindowEvent(SDL_WINDOWEVENT_CLOSE);
  } else {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
}

// Bytes no compressor shrinks: the entry spans as many reads of its archive as it has blocks.
std::string noise(size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

std::string sevenZipOf(const ArchiveFiles& files) {
  return libarchiveWritten(archive_write_set_format_7zip, files, "compression-level=1");
}

// A file's bytes, read as from disk (not in place), that asks for the stop at the
// kStopAtRead-th read once armed.
class StoppingSource : public DByteArrayInputStream {
 public:
  StoppingSource(const std::string& bytes, Stop stop, platform::FakeClock& clock)
      : DByteArrayInputStream(bytesOf(bytes)), m_stop(stop), m_clock(clock) {}

  void arm() { m_armed = true; }
  int32_t readsAfterStop() const { return std::max(0, m_reads - kStopAtRead); }

  using DByteArrayInputStream::read;
  int32_t read(int8_t* buffer, int32_t len) override {
    if (m_armed && ++m_reads == kStopAtRead) ask(m_stop);
    m_clock.advance(kReadMilliseconds);
    return DByteArrayInputStream::read(buffer, len);
  }
  int8_t* getData() override { return nullptr; }

 private:
  Stop m_stop;
  platform::FakeClock& m_clock;
  bool m_armed = false;
  int32_t m_reads = 0;
};

// The reads made after the stop, when the open failed; kOpened when it did not.
int readsAfterStopOpening(const std::string& archiveBytes, const char16_t* entry, Stop stop) {
  const pid_t pid = fork();
  if (pid != 0) {
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  DebugCapture quiet;
  platform::closeOnQuitSignals();
  if (stop != Stop::Signal && !platform::useSdlBackend()) std::_Exit(kOpened);
  FakeClockScope clock;
  DPtr<StoppingSource> source = new StoppingSource(archiveBytes, stop, clock.clock());
  DPtr<DArchive> archive = DArchive::open(DPtr<tqm::io::DInputStream>(source), u"");
  source->arm();
  try {
    archive->openEntry(entry);
  } catch (const DExceptionBase& e) {
    // The key stays queued for the loop, which takes it with the close.
    if (stop != Stop::Signal &&
        SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN) != 1)
      std::_Exit(kKeyLost);
    if (e.matches(tqm::lang::DExceptionCode::IO))
      std::_Exit(std::min(source->readsAfterStop(), kOpened - 1));
  }
  std::_Exit(kOpened);
}

TEST(ArchiveQuitSignalTest, AnEntryBeingDecodedGivesWayToAStopWithinABlock) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  const std::string large = noise(kEntryBytes);
  struct Case {
    const char* what;
    std::string archive;
    const char16_t* entry;
  };
  const Case cases[] = {
      {"7z, the entry itself", sevenZipOf({{"large", large}}), u"large"},
      {"7z, an entry behind it in its solid block", sevenZipOf({{"large", large}, {"small", "x"}}),
       u"small"},
      {"zip, deflated", ZipBuilder().add({.name = "large", .data = large}).build(), u"large"},
  };
  for (const Case& test : cases)
    for (Stop stop : {Stop::Signal, Stop::WindowClose, Stop::SdlQuit}) {
      SCOPED_TRACE(static_cast<int>(stop));
      const int reads = readsAfterStopOpening(test.archive, test.entry, stop);
      EXPECT_GE(reads, 0) << test.what;
      // The block under way may still take the read it needs.
      EXPECT_LE(reads, 1) << test.what;
    }
}

}  // namespace archive_quit_signal_test
