// Nothing serves a quit signal while the game's data loads, and one entry of a solid 7z archive
// can take seconds to decode on a busy machine: a decoder gives way to a pending signal between
// blocks, failing the read. Each case raises the signal in a child of its own.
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
#include "platform/quit_signals.h"
#include "support/ByteArrays.h"
#include "support/DebugCapture.h"
#include "support/LibarchiveWriter.h"
#include "support/ZipBuilder.h"

namespace archive_quit_signal_test {

using tqm::io::DArchive;
using tqm::io::DByteArrayInputStream;
using tqm::lang::DExceptionBase;
using tqm::lang::DPtr;
using tqm::lang::DString;

// The entry takes about 32 reads. The signal comes late, when the entry's own array takes what
// is left of it: given that much room at once, a decoder would fill it before it looked again.
constexpr int32_t kSignalAtRead = 24;
constexpr size_t kEntryBytes = 2 << 20;
// What the child exits with when the entry opened after all.
constexpr int kOpened = 200;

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

// A file's bytes, read as from disk (not in place), that raises SIGTERM at the kSignalAtRead-th
// read once armed.
class SignallingSource : public DByteArrayInputStream {
 public:
  explicit SignallingSource(const std::string& bytes) : DByteArrayInputStream(bytesOf(bytes)) {}

  void arm() { m_armed = true; }
  int32_t readsAfterSignal() const { return std::max(0, m_reads - kSignalAtRead); }

  using DByteArrayInputStream::read;
  int32_t read(int8_t* buffer, int32_t len) override {
    if (m_armed && ++m_reads == kSignalAtRead) raise(SIGTERM);
    return DByteArrayInputStream::read(buffer, len);
  }
  int8_t* getData() override { return nullptr; }

 private:
  bool m_armed = false;
  int32_t m_reads = 0;
};

// The reads made after the signal, when the open failed; kOpened when it did not.
int readsAfterSignalOpening(const std::string& archiveBytes, const char16_t* entry) {
  const pid_t pid = fork();
  if (pid != 0) {
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  DebugCapture quiet;
  platform::closeOnQuitSignals();
  DPtr<SignallingSource> source = new SignallingSource(archiveBytes);
  DPtr<DArchive> archive = DArchive::open(DPtr<tqm::io::DInputStream>(source), u"");
  source->arm();
  try {
    archive->openEntry(entry);
  } catch (const DExceptionBase& e) {
    if (e.matches(tqm::lang::DExceptionCode::IO))
      std::_Exit(std::min(source->readsAfterSignal(), kOpened - 1));
  }
  std::_Exit(kOpened);
}

TEST(ArchiveQuitSignalTest, AnEntryBeingDecodedGivesWayToAQuitSignalWithinABlock) {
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
  for (const Case& test : cases) {
    const int reads = readsAfterSignalOpening(test.archive, test.entry);
    EXPECT_GE(reads, 0) << test.what;
    // The block under way may still take the read it needs.
    EXPECT_LE(reads, 1) << test.what;
  }
}

}  // namespace archive_quit_signal_test
