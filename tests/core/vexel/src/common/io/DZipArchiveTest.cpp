#include <archive.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/io/DByteArrayInputStream.h"
#include "common/io/DZipArchive.h"
#include "support/ArchiveFiles.h"
#include "support/ArchiveLimitsScope.h"
#include "support/ByteArrays.h"
#include "support/DebugCapture.h"
#include "support/LargestAllocation.h"
#include "support/LibarchiveWriter.h"
#include "support/Narrow.h"
#include "support/Thrown.h"
#include "support/TrickleInputStream.h"
#include "support/ZipBuilder.h"

namespace {

using tqm::io::DArchive;
using tqm::io::DByteArrayInputStream;
using tqm::io::DInputStream;
using tqm::io::DZipArchive;
using tqm::lang::DbyteArray;
using tqm::lang::DPtr;
using tqm::lang::DString;
namespace Code = tqm::lang::DExceptionCode;

// Bytes that deflate poorly, so that compressed sizes follow the input's.
std::string noise(size_t size, uint32_t seed = 1) {
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    seed = seed * 1103515245 + 12345;
    c = static_cast<char>(seed >> 16);
  }
  return bytes;
}

// "e1", "e2", ...: entries named by their place in the archive. Appended rather than written as
// "e" + std::to_string, which GCC 12 reports as an overlapping copy at -O3.
std::string entryName(size_t place) {
  std::string name = "e";
  name += std::to_string(place);
  return name;
}

class DZipArchiveTest : public ::testing::Test {
 protected:
  DPtr<DArchive> mount(const std::string& zip) {
    return DArchive::open(DPtr<DInputStream>(new DByteArrayInputStream(bytesOf(zip))), u"");
  }
  std::string entry(const DPtr<DArchive>& archive, const char16_t* name) {
    return readAll(archive->openEntry(name));
  }

  DebugCapture quiet;
};

TEST_F(DZipArchiveTest, RequestedNamesAreNormalisedStoredNamesAreNot) {
  DPtr<DArchive> archive = mount(ZipBuilder()
                                     .add({.name = "dir/file.txt", .data = "file"})
                                     .add({.name = "/lead.txt", .data = "lead"})
                                     .add({.name = "back\\slash.txt", .data = "back"})
                                     .build());
  EXPECT_NE(dynamic_cast<DZipArchive*>(archive.get()), nullptr);
  struct Case {
    const char16_t* name;
    int32_t size;
  } cases[] = {
      {u"dir/file.txt", 4},       {u"/dir/file.txt", 4},    {u"dir\\file.txt", 4},
      {u"\\dir\\file.txt", 4},    {u"//dir/file.txt", -1},  {u"DIR/file.txt", -1},
      {u"dir/", -1},              {u"lead.txt", -1},        {u"/lead.txt", -1},
      {u"//lead.txt", 4},         {u"back\\slash.txt", -1}, {u"back/slash.txt", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(narrow(c.name));
    EXPECT_EQ(archive->getEntrySize(c.name), c.size);
    EXPECT_EQ(archive->exists(c.name), c.size >= 0);
    EXPECT_EQ(thrownBy([&] { archive->openEntry(c.name); }).code, c.size >= 0 ? 0 : Code::IO);
  }
  EXPECT_EQ(entry(archive, u"/dir/file.txt"), "file");
  EXPECT_EQ(thrownBy([&] { archive->openEntry(nullptr); }).code, Code::NullPointer);
}

TEST_F(DZipArchiveTest, EntryKinds) {
  const std::string text = "line of a level file\n";
  std::string repeated;
  for (int i = 0; i < 400; ++i) repeated += text;
  struct Case {
    const char* what;
    ZipEntry entry;
  } cases[] = {
      {"stored", {.name = "s", .data = noise(3000), .method = 0}},
      {"deflated", {.name = "d", .data = repeated}},
      {"deflated noise", {.name = "n", .data = noise(5000)}},
      {"empty stored", {.name = "es", .data = "", .method = 0}},
      {"empty deflated", {.name = "ed", .data = ""}},
      // The end of these streams lies after their last byte of output.
      {"flushed, then finished", {.name = "f", .data = repeated, .flushFirst = true}},
      {"empty, flushed", {.name = "ef", .data = "", .flushFirst = true}},
      {"descriptor with signature",
       {.name = "ds", .data = repeated, .dataDescriptor = true, .descriptorSignature = true}},
      {"descriptor without signature",
       {.name = "dn", .data = repeated, .dataDescriptor = true, .descriptorSignature = false}},
      {"stored with descriptor",
       {.name = "sd", .data = "abc", .method = 0, .dataDescriptor = true}},
  };
  ZipBuilder zip;
  for (const Case& c : cases) zip.add(c.entry);
  DPtr<DArchive> archive = mount(zip.build());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DPtr<DString> name = new DString(c.entry.name.c_str());
    EXPECT_EQ(archive->getEntrySize(name), static_cast<int32_t>(c.entry.data.size()));
    EXPECT_EQ(readAll(archive->openEntry(name)), c.entry.data);
  }
}

TEST_F(DZipArchiveTest, DeflateInputInPiecesOfAnySize) {
  // Stored deflate blocks (level 0) cost 5 bytes each, so sizes are exact: the input goes to
  // zlib in pieces of 1,024 bytes, and these entries leave one byte for a last piece, or the
  // stream's end-of-stream blocks for a piece read after the output is already full.
  struct Case {
    size_t dataSize;
    bool flushFirst;
    size_t compressedSize;
  } cases[] = {{1020, false, 1025}, {2044, false, 2049}, {3068, false, 3073}, {1019, true, 1034}};
  ZipBuilder zip;
  std::vector<std::string> contents;
  for (const Case& c : cases) {
    contents.push_back(noise(c.dataSize, static_cast<uint32_t>(c.dataSize)));
    ASSERT_EQ(rawDeflate(contents.back(), 0, c.flushFirst).size(), c.compressedSize);
    zip.add({.name = entryName(contents.size()),
             .data = contents.back(),
             .flushFirst = c.flushFirst,
             .level = 0});
  }
  DPtr<DArchive> archive = mount(zip.build());
  for (size_t i = 0; i < contents.size(); ++i) {
    DPtr<DString> name = new DString(entryName(i + 1).c_str());
    EXPECT_EQ(readAll(archive->openEntry(name)), contents[i]) << i;
  }
}

TEST_F(DZipArchiveTest, ShortReadsStillFillEntries) {
  const std::string data = noise(2000);
  const std::string zip = ZipBuilder()
                              .add({.name = "stored", .data = data, .method = 0})
                              .add({.name = "deflated", .data = data})
                              .build();
  DPtr<DArchive> archive = DArchive::open(DPtr<DInputStream>(new TrickleInputStream(zip)), u"");
  EXPECT_EQ(entry(archive, u"stored"), data);
  EXPECT_EQ(entry(archive, u"deflated"), data);
}

TEST_F(DZipArchiveTest, UnsupportedMethodFailsAlone) {
  DPtr<DArchive> archive = mount(ZipBuilder()
                                     .add({.name = "a", .data = "first"})
                                     .add({.name = "lzma", .data = "xyz", .method = 14,
                                           .stored = "packed"})
                                     .add({.name = "b", .data = "last"})
                                     .build());
  EXPECT_EQ(archive->getEntrySize(u"lzma"), 3);
  EXPECT_EQ(thrownBy([&] { archive->openEntry(u"lzma"); }).code, Code::IO);
  EXPECT_EQ(entry(archive, u"a"), "first");
  EXPECT_EQ(entry(archive, u"b"), "last");
}

TEST_F(DZipArchiveTest, EndRecordWithinTheLast65556Bytes) {
  for (size_t length : {0u, 1u, 65534u, 65535u}) {
    SCOPED_TRACE(length);
    const std::string zip =
        ZipBuilder().add({.name = "a", .data = "x"}).comment(std::string(length, 'c')).build();
    if (length < 65535) {
      EXPECT_EQ(entry(mount(zip), u"a"), "x");
    } else {
      EXPECT_EQ(thrownBy([&] { mount(zip); }).code, Code::IO);
    }
  }
}

TEST_F(DZipArchiveTest, DamagedArchivesFailWithIOException) {
  const std::string zip = ZipBuilder()
                              .add({.name = "stored", .data = noise(300), .method = 0})
                              .add({.name = "deflated", .data = std::string(3000, 'z')})
                              .comment("note")
                              .build();
  // Every cut of the archive: nothing may read past the data, and a cut directory fails the load.
  for (size_t size = 0; size < zip.size(); ++size) {
    SCOPED_TRACE(size);
    DPtr<DArchive> archive;
    const int32_t code = thrownBy([&] { archive = mount(zip.substr(0, size)); }).code;
    if (archive) {
      for (const char16_t* name : {u"stored", u"deflated"}) {
        const int32_t entryCode = thrownBy([&] { archive->openEntry(name); }).code;
        EXPECT_TRUE(entryCode == 0 || entryCode == Code::IO);
      }
    } else {
      EXPECT_EQ(code, Code::IO);
    }
  }

  struct Case {
    const char* what;
    std::string bytes;
  } damaged[] = {
      {"not an archive", "just some text, long enough to be searched"},
      {"second disk", [&] {
         std::string b = zip;
         b[b.size() - 22 - 4 + 4] = 1;  // number of this disk
         return b;
       }()},
      {"wrong central signature", [&] {
         std::string b = zip;
         b[b.find(std::string("PK\x01\x02", 4))] = 'Q';
         return b;
       }()},
      {"no records counted", withEntriesCounted(zip, 0)},
      {"fewer records counted than the directory holds", withEntriesCounted(zip, 1)},
      {"more records counted than the directory holds", withEntriesCounted(zip, 3)},
      {"the Zip64 marker counted", withEntriesCounted(zip, 0xFFFF)},
  };
  for (const Case& c : damaged) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(thrownBy([&] { mount(c.bytes); }).code, Code::IO);
  }
  EXPECT_EQ(thrownBy([] { DArchive::open(DPtr<DInputStream>(), u""); }).code, Code::NullPointer);
}

// A local header that cannot be read where its directory record points, or that is another
// entry's, damages that entry alone: it stays listed with the directory's size and fails when
// opened, while the other entries read as before.
TEST_F(DZipArchiveTest, ADamagedLocalHeaderDamagesItsEntryAlone) {
  const std::string data = noise(300);
  const std::string zip = ZipBuilder()
                              .add({.name = "first", .data = "one"})
                              .add({.name = "second", .data = data, .method = 0})
                              .add({.name = "third", .data = "three"})
                              .build();
  const struct {
    const char16_t* name;
    std::string data;
  } entries[] = {{u"first", "one"}, {u"second", data}, {u"third", "three"}};
  const ZipRecords first = recordsOf(zip, "first");
  const ZipRecords second = recordsOf(zip, "second");
  const ZipRecords third = recordsOf(zip, "third");
  auto changed = [&](size_t at, uint32_t value, int bytes) {
    std::string b = zip;
    putField(b, at, value, bytes);
    return b;
  };
  struct Case {
    const char* what;
    int entry;  // in `entries`
    std::string bytes;
  } cases[] = {
      {"wrong signature, first entry", 0, changed(first.local, 'Q', 1)},
      {"wrong signature", 1, changed(second.local, 'Q', 1)},
      {"another name", 1, changed(second.local + 30, 'S', 1)},
      {"pointing at another entry's header", 1,
       changed(second.central + 42, static_cast<uint32_t>(third.local), 4)},
      {"pointing into the directory", 1,
       changed(second.central + 42, static_cast<uint32_t>(third.central), 4)},
      {"pointing at a header cut by the end", 2,
       changed(third.central + 42, static_cast<uint32_t>(zip.size() - 10), 4)},
      {"pointing past the end", 2, changed(third.central + 42, 0xFFFFFF00, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DPtr<DArchive> archive = mount(c.bytes);
    EXPECT_EQ(archive->entryNames()->size(), 3);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(narrow(entries[i].name));
      EXPECT_EQ(archive->getEntrySize(entries[i].name),
                static_cast<int32_t>(entries[i].data.size()));
      if (i == c.entry) {
        EXPECT_EQ(thrownBy([&] { archive->openEntry(entries[i].name); }).code, Code::IO);
      } else {
        EXPECT_EQ(entry(archive, entries[i].name), entries[i].data);
      }
    }
  }
}

TEST_F(DZipArchiveTest, EntryDataThatCannotBeRight) {
  const std::string data = noise(500);
  struct Case {
    const char* what;
    ZipEntry entry;
    int32_t sizeShift;  // added to the recorded uncompressed size
  } cases[] = {
      {"stored, longer than the archive", {.name = "e", .data = data, .method = 0}, 1 << 20},
      {"deflated, size too small", {.name = "e", .data = data}, -1},
      {"deflated, size too large", {.name = "e", .data = data}, 1},
      {"deflated, beyond any ratio", {.name = "e", .data = data}, 1 << 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string zip = ZipBuilder().add(c.entry).build();
    // The local header's uncompressed size (offset 22) is the entry's size.
    uint32_t size = static_cast<uint32_t>(data.size() + c.sizeShift);
    for (int i = 0; i < 4; ++i) zip[22 + i] = static_cast<char>(size >> (8 * i));
    DPtr<DArchive> archive = mount(zip);
    EXPECT_EQ(thrownBy([&] { archive->openEntry(u"e"); }).code, Code::IO);
  }
  // Damaged deflate data.
  std::string zip = ZipBuilder().add({.name = "e", .data = data}).build();
  zip[30 + 1] = static_cast<char>(0xFF);
  zip[30 + 2] = static_cast<char>(0xFF);
  EXPECT_EQ(thrownBy([&] { mount(zip)->openEntry(u"e"); }).code, Code::IO);
}

// A byte changed inside an entry's data, its sizes still right: only the CRC-32 tells.
TEST_F(DZipArchiveTest, ChangedDataFailsItsChecksum) {
  const std::string data = noise(500);
  struct Case {
    const char* what;
    ZipEntry entry;
  } cases[] = {
      {"stored", {.name = "e", .data = data, .method = 0}},
      {"deflated in stored blocks", {.name = "e", .data = data, .level = 0}},
      {"checksum in the directory only",
       {.name = "e", .data = data, .dataDescriptor = true, .level = 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string zip = ZipBuilder().add(c.entry).build();
    EXPECT_EQ(entry(mount(zip), u"e"), data);
    zip[30 + 1 + 200] ^= 0x10;  // past the local header, its name and a stored block's head
    EXPECT_EQ(thrownBy([&] { mount(zip)->openEntry(u"e"); }).code, Code::IO);
  }
}

// A zip written by another writer: libarchive streams its entries with signed data descriptors.
TEST_F(DZipArchiveTest, ReadsLibarchiveZips) {
  const ArchiveFiles files = {
      {"levels/one.vi2", noise(4000)}, {"empty", ""}, {"text.txt", std::string(10000, 't')}};
  const std::string zip = libarchiveWritten(archive_write_set_format_zip, files);
  ASSERT_FALSE(zip.empty());
  DPtr<DArchive> archive = mount(zip);
  for (const auto& [name, data] : files) {
    DPtr<DString> entryName = new DString(name.c_str());
    EXPECT_EQ(readAll(archive->openEntry(entryName)), data) << name;
  }
}

// What the zip tool writes when it streams: Zip64 size markers in local headers, data
// descriptors in both forms. The central directory has the sizes.
TEST_F(DZipArchiveTest, ReadsZipsOfStreamingWriters) {
  std::string level;
  char row[32];
  for (int i = 0; i < 300; ++i) {
    std::snprintf(row, sizeof row, "row %03d of the level\n", i);
    level += row;
  }
  struct Case {
    const char* fixture;
    const char16_t* name;
    std::string contents;
  } cases[] = {
      {"pipe-stored.zip", u"-", "hello"},
      {"pipe-deflated.zip", u"-", level},
      {"pipe-streamed.zip", u"-", level},
      {"streamed.zip", u"readme.txt", "hello 7z\n"},
      {"streamed.zip", u"level1.vi2", level},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    DPtr<DArchive> archive = mount(archiveFixture(c.fixture));
    EXPECT_EQ(archive->getEntrySize(c.name), static_cast<int32_t>(c.contents.size()));
    EXPECT_EQ(entry(archive, c.name), c.contents);
  }
}

// Sets an entry's uncompressed size in its local header (the archive's first) and in its central
// directory header (the first one).
std::string withDeclaredSize(std::string zip, uint32_t size) {
  for (size_t at : {size_t{22}, zip.find(std::string("PK\x01\x02", 4)) + 24})
    for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<char>(size >> (8 * i));
  return zip;
}

// An entry that the archive's bytes cannot back, or that the limits refuse, stays listed with
// its declared size and is refused as too large when opened; the others stay as they are.
TEST_F(DZipArchiveTest, EntriesDeclaringTooMuchAreListedAndRefusedAsTooLarge) {
  ArchiveLimitsScope limits({.entryBytes = 4096, .archiveBytes = 1 << 20});
  const std::string repeated(5000, 'r');
  struct Case {
    const char* what;
    std::string zip;
    int32_t size;
  } cases[] = {
      {"stored, claiming 4 GB",
       withDeclaredSize(ZipBuilder().add({.name = "d/e", .data = "abc", .method = 0})
                            .add({.name = "ok", .data = "fine"}).build(), 0xFFFFFFF0),
       INT32_MAX},
      {"deflated, beyond any ratio",
       withDeclaredSize(ZipBuilder().add({.name = "d/e", .data = "abc"})
                            .add({.name = "ok", .data = "fine"}).build(), 1 << 30),
       1 << 30},
      {"over the entry limit",
       ZipBuilder().add({.name = "d/e", .data = repeated}).add({.name = "ok", .data = "fine"})
           .build(),
       5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DPtr<DArchive> archive = mount(c.zip);
    EXPECT_EQ(archive->getEntrySize(u"d/e"), c.size);
    EXPECT_TRUE(archive->exists(u"d/e"));
    auto open = [&] { archive->openEntry(u"/d\\e"); };
    EXPECT_EQ(thrownBy(open).code, Code::IO);
    EXPECT_EQ(messageThrownBy(open), u"\"d/e\" is too large");
    EXPECT_EQ(archive->entryNames()->size(), 2);
    EXPECT_EQ(entry(archive, u"ok"), "fine");
  }
}

TEST_F(DZipArchiveTest, EntriesTogetherWithinTheArchiveLimit) {
  const std::string zip = ZipBuilder()
                              .add({.name = "a", .data = std::string(3000, 'a')})
                              .add({.name = "b", .data = std::string(3000, 'b')})
                              .build();
  {
    ArchiveLimitsScope limits({.entryBytes = 4096, .archiveBytes = 6000});
    EXPECT_EQ(entry(mount(zip), u"b"), std::string(3000, 'b'));
  }
  ArchiveLimitsScope limits({.entryBytes = 4096, .archiveBytes = 5999});
  EXPECT_EQ(thrownBy([&] { mount(zip); }).code, Code::IO);
}

// A deflated entry whose few bytes claim a large size fails without that size ever being
// allocated: memory follows the data.
TEST_F(DZipArchiveTest, MemoryFollowsTheDataNotTheDeclaredSize) {
  if (!LargestAllocation::available()) GTEST_SKIP() << "needs AddressSanitizer's hooks";
  const std::string data = noise(1000);
  DPtr<DArchive> archive =
      mount(withDeclaredSize(ZipBuilder().add({.name = "e", .data = data}).build(), 1000000));
  ASSERT_EQ(archive->getEntrySize(u"e"), 1000000);
  LargestAllocation largest;
  EXPECT_EQ(thrownBy([&] { archive->openEntry(u"e"); }).code, Code::IO);
  EXPECT_LT(largest.bytes(), 200000u);
}

// Entries filled through each way their bytes take: data that deflates well enough arrives
// before its size is trusted and moves to the entry's array on the way; noise is trusted from
// its compressed size. Sizes sit on and next to the points where the room grows, and entries
// that hold one byte more or less than they declare fail there too.
TEST_F(DZipArchiveTest, EntriesAroundTheirRoomsGrowthPoints) {
  for (const size_t size : kRoomGrowthSizes) {
    for (const bool compressible : {true, false}) {
      const std::string data = compressible ? positionalRuns(size) : noise(size);
      const std::string zip = ZipBuilder().add({.name = "e", .data = data}).build();
      for (const int shift : {0, -1, 1}) {
        SCOPED_TRACE(std::to_string(size) + (compressible ? " in runs" : " of noise") +
                     ", declared " + std::to_string(static_cast<int>(size) + shift));
        DPtr<DArchive> archive =
            mount(withDeclaredSize(zip, static_cast<uint32_t>(static_cast<int>(size) + shift)));
        if (shift == 0)
          EXPECT_EQ(entry(archive, u"e"), data);
        else
          EXPECT_EQ(thrownBy([&] { archive->openEntry(u"e"); }).code, Code::IO);
      }
    }
  }
}

}  // namespace
