#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/microedition/rms/DRecordStore.h"
#include "support/ByteArrays.h"
#include "support/DebugCapture.h"
#include "support/FailingStorage.h"
#include "support/TempProgramFolder.h"
#include "support/Thrown.h"

namespace {

using tqm::lang::DbyteArray;
using tqm::lang::DPtr;
using tqm::rms::DRecordStore;
namespace Code = tqm::lang::DExceptionCode;

// Big-endian 32-bit numbers as file bytes.
std::string be32(uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

// The files in a folder, by name.
std::vector<std::string> filesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs `work` in a child process and returns the child's id; the child exits 0 when `work`
// returns normally.
template <class Work>
pid_t inChild(Work work) {
  const pid_t child = fork();
  if (child == 0) {
    int status = 1;
    try {
      work();
      status = 0;
    } catch (...) {
    }
    _exit(status);
  }
  return child;
}

int exitStatus(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Files may grow to at most `bytes` while the object lives; a write past that fails instead of
// raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : m_signal(signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &m_previous);
    rlimit limit = m_previous;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_previous);
    signal(SIGXFSZ, m_signal);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  sighandler_t m_signal;
  rlimit m_previous{};
};

class DRecordStoreTest : public ::testing::Test {
 protected:
  int32_t add(const DPtr<DRecordStore>& store, const std::string& bytes) {
    return store->addRecord(bytesOf(bytes), 0, static_cast<int32_t>(bytes.size()));
  }
  bool exists(const std::string& relative) const {
    return std::filesystem::exists(folder.path() / relative);
  }

  TempProgramFolder folder;
  DebugCapture quiet;
};

TEST_F(DRecordStoreTest, CloseWritesEveryRecordInIdOrder) {
  DPtr<DRecordStore> store = DRecordStore::openRecordStore(u"hs", true);
  EXPECT_EQ(store->getNextRecordID(), 1);
  EXPECT_EQ(add(store, "abc"), 1);
  EXPECT_EQ(add(store, ""), 2);
  store->closeRecordStore();

  EXPECT_EQ(folder.readFile("rms/hs"), be32(2) + be32(3) + "abc" + be32(0));
  EXPECT_EQ(filesIn(folder.path() / "rms"), std::vector<std::string>{"hs"});

  store = DRecordStore::openRecordStore(u"hs", false);
  EXPECT_EQ(store->getNumRecords(), 2);
  EXPECT_EQ(stringOf(store->getRecord(1)), "abc");
  EXPECT_EQ(store->getRecordSize(2), 0);
  store->closeRecordStore();
}

TEST_F(DRecordStoreTest, OpeningAndNaming) {
  // The file stream's failure is reported too, then replaced by the store's own exception.
  const Thrown missing = thrownBy([] { DRecordStore::openRecordStore(u"CFG", false); });
  const Thrown notFound = expectThrown(
      Code::RecordStoreNotFound, u"..\\..\\src\\common\\microedition\\rms\\DRecordStore", 90);
  EXPECT_EQ(missing.code, notFound.code);
  EXPECT_TRUE(missing.debugLine.ends_with(notFound.debugLine)) << narrow(missing.debugLine);
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "rms"));
  EXPECT_FALSE(exists("rms/CFG"));
  EXPECT_EQ(thrownBy([] { DRecordStore::openRecordStore(nullptr, true); }).code,
            Code::IllegalArgument);
  EXPECT_EQ(thrownBy([] { DRecordStore::openRecordStore(u"", true); }).code,
            Code::IllegalArgument);

  DPtr<DRecordStore> store = DRecordStore::openRecordStore(u"CFG", true);
  // Made holding its count of none: the store never leaves an empty file.
  EXPECT_EQ(folder.readFile("rms/CFG"), be32(0));
  EXPECT_EQ(store->getNumRecords(), 0);
  // Names are exact: another case is another store.
  EXPECT_NE(DRecordStore::openRecordStore(u"cfg", true), store);
}

TEST_F(DRecordStoreTest, OpeningsAreCountedAndEveryCloseWrites) {
  DPtr<DRecordStore> first = DRecordStore::openRecordStore(u"keys", true);
  DPtr<DRecordStore> second = DRecordStore::openRecordStore(u"keys", false);
  EXPECT_EQ(first, second);
  add(first, "k");

  first->closeRecordStore();
  EXPECT_EQ(folder.readFile("rms/keys"), be32(1) + be32(1) + "k");
  add(second, "l");  // still open once
  second->closeRecordStore();
  EXPECT_EQ(folder.readFile("rms/keys"), be32(2) + be32(1) + "k" + be32(1) + "l");

  EXPECT_EQ(thrownBy([&] { second->closeRecordStore(); }).code, Code::RecordStoreNotOpen);
  EXPECT_EQ(thrownBy([&] { second->getNumRecords(); }).code, Code::RecordStoreNotOpen);
  EXPECT_EQ(thrownBy([&] { add(second, "x"); }).code, Code::RecordStoreNotOpen);
  EXPECT_EQ(thrownBy([&] { second->getRecord(1); }).code, Code::RecordStoreNotOpen);

  DPtr<DRecordStore> again = DRecordStore::openRecordStore(u"keys", false);
  EXPECT_NE(again, first);
  EXPECT_EQ(again->getNumRecords(), 2);
  again->closeRecordStore();
}

TEST_F(DRecordStoreTest, RecordIds) {
  DPtr<DRecordStore> store = DRecordStore::openRecordStore(u"ids", true);
  add(store, "one");
  add(store, "two");
  struct Case {
    int32_t id;
    int32_t code;  // 0: accepted
  } cases[] = {{0, Code::InvalidRecordID}, {-1, Code::InvalidRecordID}, {1, 0}, {2, 0},
               {3, Code::InvalidRecordID}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(thrownBy([&] { store->getRecord(c.id); }).code, c.code);
    EXPECT_EQ(thrownBy([&] { store->getRecordSize(c.id); }).code, c.code);
    EXPECT_EQ(thrownBy([&] { store->setRecord(c.id, bytesOf("x"), 0, 1); }).code, c.code);
  }
  // setRecord above made both records "x"; a range of a longer array is copied.
  store->setRecord(2, bytesOf("abcdef"), 2, 3);
  EXPECT_EQ(stringOf(store->getRecord(2)), "cde");
  // A negative count is refused and adds nothing.
  EXPECT_EQ(thrownBy([&] { store->addRecord(bytesOf("ab"), 0, -1); }).code,
            Code::IndexOutOfBounds);
  EXPECT_EQ(store->getNumRecords(), 2);

  // The record handed out is the stored one: changes to it reach the file.
  store->getRecord(1)->data[0] = 'y';
  store->closeRecordStore();
  EXPECT_EQ(folder.readFile("rms/ids"), be32(2) + be32(1) + "y" + be32(3) + "cde");
}

// A file the store would not have written, an empty one among them, is copied aside before
// anything can overwrite it, and each damage keeps a copy of its own.
TEST_F(DRecordStoreTest, FilesTheStoreDidNotWriteAreKeptAside) {
  const std::string good = be32(2) + be32(1) + "a" + be32(2) + "bc";
  struct Case {
    const char* what;
    std::string file;
    int32_t records;
    bool kept;
  } cases[] = {
      {"empty", "", 0, true},
      {"whole", good, 2, false},
      {"a count of none", be32(0), 0, false},
      {"cut inside the count", good.substr(0, 3), 0, true},
      {"cut inside a record", good.substr(0, good.size() - 1), 0, true},
      {"negative count", be32(0xFFFFFFFE), 0, true},
      {"negative count and a record", be32(0xFFFFFFFE) + be32(4) + "NEMO", 0, true},
      {"random bytes", std::string("\xd7\x1c\x9e\x02\x41\x00\x7f", 7), 0, true},
      {"negative length", be32(1) + be32(0xFFFFFFFF) + "abc", 0, true},
      {"length beyond the file", be32(1) + be32(0x7FFFFFFF) + "abc", 0, true},
      {"bytes after the last record", good + "junk", 2, true},
  };
  folder.writeFile("rms/d.damaged", "an older copy");
  std::vector<std::string> copies = {"an older copy"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder.writeFile("rms/d", c.file);
    quiet.clear();
    DPtr<DRecordStore> store = DRecordStore::openRecordStore(u"d", false);
    EXPECT_EQ(store->getNumRecords(), c.records);
    EXPECT_EQ(folder.readFile("rms/d"), c.file);  // untouched until a close
    EXPECT_EQ(quiet.text().find(u"d.damaged") != std::u16string::npos, c.kept);
    // The older copy holds the first name.
    std::u16string copy = u"rms/d.damaged.";
    for (char digit : std::to_string(copies.size() + 1)) copy += static_cast<char16_t>(digit);
    EXPECT_EQ(store->damagedCopy() ? std::u16string(store->damagedCopy()->view()) : u"-",
              c.kept ? copy : u"-");
    if (c.kept) copies.push_back(c.file);
    store->closeRecordStore();
  }
  std::vector<std::string> expected = {"d"};
  for (size_t i = 0; i < copies.size(); ++i) {
    const std::string name = i == 0 ? "d.damaged" : "d.damaged." + std::to_string(i + 1);
    EXPECT_EQ(folder.readFile("rms/" + name), copies[i]) << name;
    expected.push_back(name);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(filesIn(folder.path() / "rms"), expected);
  EXPECT_EQ(folder.readFile("rms/d"), good);  // rewritten without the trailing bytes
}

TEST_F(DRecordStoreTest, FailedWriteKeepsTheOldFile) {
  DPtr<DRecordStore> store = DRecordStore::openRecordStore(u"CFG", true);
  add(store, "old");
  store->closeRecordStore();
  const std::string old = folder.readFile("rms/CFG");

  store = DRecordStore::openRecordStore(u"CFG", false);
  add(store, "new");
  {
    FileSizeLimit limit(old.size());  // the new content does not fit
    EXPECT_EQ(thrownBy([&] { store->closeRecordStore(); }).code, Code::RecordStore);
  }
  EXPECT_EQ(folder.readFile("rms/CFG"), old);
  EXPECT_EQ(filesIn(folder.path() / "rms"), std::vector<std::string>{"CFG"});
  EXPECT_EQ(thrownBy([&] { store->getNumRecords(); }).code, Code::RecordStoreNotOpen);

  // The failed close ended the opening: the next open reads the old file.
  store = DRecordStore::openRecordStore(u"CFG", false);
  EXPECT_EQ(store->getNumRecords(), 1);
  store->closeRecordStore();
}

// Storage that fails at any step of a save, once or from then on, with either error: the close
// throws and the store file holds a complete save, the previous one unless the failure came
// after the new one took its place.
TEST_F(DRecordStoreTest, AFailureAtAnyStepOfASaveKeepsACompleteSave) {
  using platform::FileWork;
  const std::string old = be32(1) + be32(3) + "old";
  const std::string saved = be32(1) + be32(3) + "new";
  auto save = [&] {
    DPtr<DRecordStore> store = DRecordStore::openRecordStore(u"CFG", false);
    store->setRecord(1, bytesOf("new"), 0, 3);
    store->closeRecordStore();
  };
  folder.writeFile("rms/CFG", old);
  std::vector<FileWork> steps;
  {
    FailingStorage counting(0, 0);
    save();
    steps = counting.calls();
  }
  ASSERT_EQ(folder.readFile("rms/CFG"), saved);
  std::vector<FileWork> failed;
  for (int error : {EIO, ENOSPC})
    for (bool persistent : {false, true})
      for (size_t step = 1; step <= steps.size(); ++step) {
        SCOPED_TRACE("error " + std::to_string(error) + (persistent ? " from" : " at") +
                     " step " + std::to_string(step));
        folder.writeFile("rms/CFG", old);
        {
          FailingStorage failing(static_cast<int>(step), error, persistent);
          EXPECT_EQ(thrownBy(save).code, Code::RecordStore);
        }
        const bool replaced = std::find(steps.begin(), steps.begin() + step - 1, FileWork::Rename) !=
                              steps.begin() + step - 1;
        EXPECT_EQ(folder.readFile("rms/CFG"), replaced ? saved : old);
        EXPECT_EQ(filesIn(folder.path() / "rms"), std::vector<std::string>{"CFG"});
        failed.push_back(steps[step - 1]);
      }
  for (FileWork work : {FileWork::Create, FileWork::Write, FileWork::Rename, FileWork::Sync})
    EXPECT_NE(std::find(failed.begin(), failed.end(), work), failed.end());
}

// A damaged file whose copy cannot be made is left as it is, and the store does not open, so no
// close can overwrite it.
TEST_F(DRecordStoreTest, ADamagedFileThatCannotBeCopiedStaysAndTheStoreDoesNotOpen) {
  const std::string damaged = be32(0xFFFFFFFF) + "NEMO";
  folder.writeFile("rms/d", damaged);
  {
    FailingStorage full(1, ENOSPC, true);
    EXPECT_EQ(thrownBy([] { DRecordStore::openRecordStore(u"d", true); }).code, Code::RecordStore);
  }
  EXPECT_EQ(folder.readFile("rms/d"), damaged);
  EXPECT_EQ(filesIn(folder.path() / "rms"), std::vector<std::string>{"d"});
  // With room again, the copy is made and the store opens empty.
  DRecordStore::openRecordStore(u"d", true)->closeRecordStore();
  EXPECT_EQ(folder.readFile("rms/d.damaged"), damaged);
}

// Records whose reader finds them impossible go aside as a damaged file does, once, and no close
// writes them again; when no copy can be made they stay, in the store and in its file.
TEST_F(DRecordStoreTest, RecordsTheirReaderRefusesAreKeptAsideOnceAndNotWrittenAgain) {
  const std::string file = be32(2) + be32(1) + "a" + be32(2) + "bc";
  folder.writeFile("rms/d", file);
  DPtr<DRecordStore> store = DRecordStore::openRecordStore(u"d", false);
  {
    FailingStorage full(1, ENOSPC, true);
    EXPECT_EQ(thrownBy([&] { store->keepDamaged(); }).code, Code::RecordStore);
  }
  EXPECT_FALSE(store->damagedCopy());
  EXPECT_EQ(store->getNumRecords(), 2);
  EXPECT_EQ(filesIn(folder.path() / "rms"), std::vector<std::string>{"d"});

  store->keepDamaged();
  store->keepDamaged();
  EXPECT_EQ(store->damagedCopy()->view(), u"rms/d.damaged");
  EXPECT_EQ(store->getNumRecords(), 0);
  store->closeRecordStore();
  EXPECT_EQ(folder.readFile("rms/d.damaged"), file);
  EXPECT_EQ(folder.readFile("rms/d"), be32(0));
  EXPECT_EQ(filesIn(folder.path() / "rms"), (std::vector<std::string>{"d", "d.damaged"}));
  EXPECT_EQ(thrownBy([&] { store->keepDamaged(); }).code, Code::RecordStoreNotOpen);
}

// Another process may make the folder "rms" between this one's look and its mkdir.
TEST_F(DRecordStoreTest, AStoreFolderMadeMeanwhileIsUsed) {
  static std::filesystem::path rms;
  rms = folder.path() / "rms";
  platform::setFileFault([](platform::FileWork work) {
    if (work == platform::FileWork::MakeFolder) std::filesystem::create_directory(rms);
    return 0;
  });
  DPtr<DRecordStore> store;
  try {
    store = DRecordStore::openRecordStore(u"s", true);
  } catch (...) {
  }
  platform::setFileFault(nullptr);
  ASSERT_TRUE(store);
  store->closeRecordStore();
  EXPECT_TRUE(exists("rms/s"));
}

TEST_F(DRecordStoreTest, DroppedStores) {
  // Never closed: the destructor closes it, so the records reach the file.
  {
    DPtr<DRecordStore> store = DRecordStore::openRecordStore(u"a", true);
    add(store, "kept");
  }
  EXPECT_EQ(folder.readFile("rms/a"), be32(1) + be32(4) + "kept");

  // Opened twice, closed once, then dropped: it must leave the list of open stores, or the
  // next open would hand out the destroyed object.
  {
    DPtr<DRecordStore> store = DRecordStore::openRecordStore(u"a", false);
    DRecordStore::openRecordStore(u"a", false);
    store->closeRecordStore();
  }
  DPtr<DRecordStore> store = DRecordStore::openRecordStore(u"a", false);
  EXPECT_EQ(store->getNumRecords(), 1);
  store->closeRecordStore();
}

TEST_F(DRecordStoreTest, StagingFilesOfEndedProcessesAreRemoved) {
  const pid_t ended = inChild([] {});
  exitStatus(ended);
  const std::string stale = "s." + std::to_string(ended) + ".3.tmp";
  const std::string running = "s.1.3.tmp";  // process 1 runs as long as the system does
  const std::string otherStore = "t." + std::to_string(ended) + ".3.tmp";
  for (const std::string& name : {stale, running, otherStore}) folder.writeFile("rms/" + name, "x");

  DRecordStore::openRecordStore(u"s", true)->closeRecordStore();
  EXPECT_EQ(filesIn(folder.path() / "rms"),
            (std::vector<std::string>{"s", running, otherStore}));
}

// Each save has a staging file of its own, so saves of two processes never disturb each other.
TEST_F(DRecordStoreTest, TwoProcessesSaveOneStore) {
  auto saves = [] {
    for (int i = 0; i < 100; ++i) {
      DPtr<DRecordStore> store = DRecordStore::openRecordStore(u"shared", true);
      store->addRecord(bytesOf("r"), 0, 1);
      store->closeRecordStore();
    }
  };
  const pid_t first = inChild(saves);
  const pid_t second = inChild(saves);
  EXPECT_EQ(exitStatus(first), 0);
  EXPECT_EQ(exitStatus(second), 0);
  EXPECT_EQ(filesIn(folder.path() / "rms"), std::vector<std::string>{"shared"});
}

// A process killed at any moment of its saves leaves the store with the content of one complete
// save: the one before the kill or the one it was making.
TEST_F(DRecordStoreTest, KilledWhileSavingLeavesOldOrNewContent) {
  // Save k holds k records of k bytes each, so any mixture of two saves shows.
  auto image = [](int32_t k) {
    std::string file = be32(k);
    for (int32_t i = 0; i < k; ++i) file += be32(k) + std::string(k, static_cast<char>('a' + k % 26));
    return file;
  };
  auto saves = [] {
    for (int32_t k = 2; k < 400; ++k) {
      DPtr<DRecordStore> store = DRecordStore::openRecordStore(u"k", false);
      DPtr<DbyteArray> record = bytesOf(std::string(k, static_cast<char>('a' + k % 26)));
      for (int32_t id = 1; id < k; ++id) store->setRecord(id, record, 0, k);
      store->addRecord(record, 0, k);
      store->closeRecordStore();
    }
  };
  std::mt19937 random(20);
  std::uniform_int_distribution<int> delay(0, 4000);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    folder.writeFile("rms/k", image(1));
    const pid_t child = inChild(saves);
    usleep(static_cast<useconds_t>(delay(random)));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    const std::string file = folder.readFile("rms/k");
    ASSERT_GE(file.size(), 4u);
    const auto count = static_cast<int32_t>(static_cast<uint8_t>(file[2]) << 8 | static_cast<uint8_t>(file[3]));
    ASSERT_EQ(file, image(count));
    DPtr<DRecordStore> store = DRecordStore::openRecordStore(u"k", false);
    EXPECT_EQ(store->getNumRecords(), count);
    store->closeRecordStore();
    std::vector<std::string> left = filesIn(folder.path() / "rms");
    ASSERT_EQ(left, std::vector<std::string>{"k"});  // the dead child's staging file is gone
  }
}

}  // namespace
