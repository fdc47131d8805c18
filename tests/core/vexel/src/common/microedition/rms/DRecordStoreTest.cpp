#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/microedition/rms/DRecordStore.h"
#include "support/ByteArrays.h"
#include "support/DebugCapture.h"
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
  EXPECT_FALSE(exists("rms/hs.tmp"));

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
  EXPECT_TRUE(exists("rms/CFG"));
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

TEST_F(DRecordStoreTest, DamagedFilesOpenEmpty) {
  const std::string good = be32(2) + be32(1) + "a" + be32(2) + "bc";
  struct Case {
    const char* what;
    std::string file;
    int32_t records;
  } cases[] = {
      {"empty", "", 0},
      {"cut inside the count", good.substr(0, 3), 0},
      {"cut inside a record", good.substr(0, good.size() - 1), 0},
      {"negative length", be32(1) + be32(0xFFFFFFFF) + "abc", 0},
      {"length beyond the file", be32(1) + be32(0x7FFFFFFF) + "abc", 0},
      {"trailing bytes", good + "junk", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder.writeFile("rms/d", c.file);
    DPtr<DRecordStore> store = DRecordStore::openRecordStore(u"d", false);
    EXPECT_EQ(store->getNumRecords(), c.records);
    EXPECT_EQ(folder.readFile("rms/d"), c.file);  // untouched until a close
    store->closeRecordStore();
  }
  EXPECT_EQ(folder.readFile("rms/d"), good);  // rewritten without the trailing bytes
}

TEST_F(DRecordStoreTest, FailedWriteKeepsTheOldFile) {
  DPtr<DRecordStore> store = DRecordStore::openRecordStore(u"CFG", true);
  add(store, "old");
  store->closeRecordStore();
  const std::string old = folder.readFile("rms/CFG");

  store = DRecordStore::openRecordStore(u"CFG", false);
  add(store, "new");
  // A folder where the staging file would go makes the write fail.
  std::filesystem::create_directory(folder.path() / "rms/CFG.tmp");
  EXPECT_EQ(thrownBy([&] { store->closeRecordStore(); }).code, Code::RecordStore);
  EXPECT_EQ(folder.readFile("rms/CFG"), old);
  EXPECT_EQ(thrownBy([&] { store->getNumRecords(); }).code, Code::RecordStoreNotOpen);

  // The failed close ended the opening: the next open reads the old file.
  std::filesystem::remove(folder.path() / "rms/CFG.tmp");
  store = DRecordStore::openRecordStore(u"CFG", false);
  EXPECT_EQ(store->getNumRecords(), 1);
  store->closeRecordStore();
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

}  // namespace
