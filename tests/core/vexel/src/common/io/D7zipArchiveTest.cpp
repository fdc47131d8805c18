#include <archive.h>
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "common/io/D7zipArchive.h"
#include "common/io/D7zipInputStream.h"
#include "common/io/DByteArrayInputStream.h"
#include "common/io/DZipArchive.h"
#include "common/io/SevenZipLibrary.h"
#include "support/ArchiveFiles.h"
#include "support/ArchiveLimitsScope.h"
#include "support/ByteArrays.h"
#include "support/DebugCapture.h"
#include "support/FreshChildren.h"
#include "support/LargestAllocation.h"
#include "support/LibarchiveWriter.h"
#include "support/Narrow.h"
#include "support/Thrown.h"
#include "support/TrickleInputStream.h"
#include "support/ZipBuilder.h"

namespace {

using tqm::io::D7zipArchive;
using tqm::io::D7zipInputStream;
using tqm::io::DArchive;
using tqm::io::DByteArrayInputStream;
using tqm::io::DInputStream;
using tqm::io::DZipArchive;
using tqm::lang::DPtr;
using tqm::lang::DString;
namespace Code = tqm::lang::DExceptionCode;

std::string levelFile() {
  std::string text;
  char row[32];
  for (int i = 0; i < 300; ++i) {
    std::snprintf(row, sizeof row, "row %03d of the level\n", i);
    text += row;
  }
  return text;
}

const std::u16string kLongName(251, u'n');

// Opened from memory, and through the stream calls as a file would be, in small reads.
struct Source {
  const char* what;
  DPtr<DInputStream> (*make)(const std::string& bytes);
} const kSources[] = {
    {"memory",
     [](const std::string& b) {
       return DPtr<DInputStream>(new DByteArrayInputStream(bytesOf(b)));
     }},
    {"stream",
     [](const std::string& b) { return DPtr<DInputStream>(new TrickleInputStream(b, 1000)); }},
};

class D7zipArchiveTest : public ::testing::Test {
 protected:
  DebugCapture quiet;
};

TEST_F(D7zipArchiveTest, Lookups) {
  struct Case {
    std::u16string name;
    const char* contents;  // null: absent
  } cases[] = {
      {u"readme.txt", "hello 7z\n"},
      {u"/readme.txt", "hello 7z\n"},
      {u"\\\\/readme.txt", "hello 7z\n"},
      {u"data/level1.vi2", nullptr},  // contents checked below
      {u"//data\\level1.vi2", nullptr},
      {u"README.TXT", nullptr},
      {u"Sub/Mixed.TXT", "mixed case"},
      {u"sub/mixed.txt", nullptr},
      {u"data", nullptr},  // a directory is no entry
      {u"data/", nullptr},
      {u"empty.txt", ""},
      {u"Aa", "Aa content"},
      {u"BB", nullptr},  // same hash as "Aa"
      {u"abc/" + kLongName, "255 bytes"},
      {u"abcd/" + kLongName, nullptr},  // 256 bytes: longer than any name looked up
      {u"/abc/" + kLongName, "255 bytes"},
  };
  for (const Source& source : kSources) {
    SCOPED_TRACE(source.what);
    DPtr<DArchive> archive = DArchive::open(source.make(archiveFixture("entries.7z")), u"secret");
    ASSERT_NE(dynamic_cast<D7zipArchive*>(archive.get()), nullptr);
    EXPECT_EQ(archive->getName(), nullptr);
    for (const Case& c : cases) {
      SCOPED_TRACE(narrow(c.name));
      DPtr<DString> name = new DString(c.name.c_str());
      const bool present = c.contents || c.name.ends_with(u"level1.vi2");
      EXPECT_EQ(archive->exists(name), present);
      if (!present) {
        EXPECT_EQ(archive->getEntrySize(name), -1);
        EXPECT_EQ(thrownBy([&] { archive->openEntry(name); }).code, Code::IO);
        continue;
      }
      const std::string expected = c.contents ? c.contents : levelFile();
      EXPECT_EQ(archive->getEntrySize(name), static_cast<int32_t>(expected.size()));
      DPtr<DInputStream> entry = archive->openEntry(name);
      EXPECT_EQ(readAll(entry), expected);
      // The stream names the entry as asked for and keeps its archive.
      auto* sevenZipStream = dynamic_cast<D7zipInputStream*>(entry.get());
      ASSERT_NE(sevenZipStream, nullptr);
      EXPECT_EQ(sevenZipStream->getName()->view(), c.name);
      EXPECT_EQ(sevenZipStream->getArchive(), archive);
    }
  }
}

TEST_F(D7zipArchiveTest, StreamsKeepTheirArchive) {
  DPtr<DInputStream> entry;
  {
    DPtr<DArchive> archive = DArchive::open(kSources[0].make(archiveFixture("entries.7z")), u"");
    entry = archive->openEntry(u"readme.txt");
  }
  EXPECT_EQ(readAll(entry), "hello 7z\n");
}

// The decoder opens solid archives too, which a stricter reader would refuse.
TEST_F(D7zipArchiveTest, SolidArchivesOpen) {
  DPtr<DArchive> archive = DArchive::open(kSources[1].make(archiveFixture("solid.7z")), u"");
  EXPECT_EQ(readAll(archive->openEntry(u"data/level1.vi2")), levelFile());
  EXPECT_EQ(readAll(archive->openEntry(u"readme.txt")), "hello 7z\n");
  EXPECT_EQ(archive->entryNames()->size(), 7);
}

TEST_F(D7zipArchiveTest, OtherBytesFallThroughToZip) {
  const std::string zip = ZipBuilder().add({.name = "readme.txt", .data = "zip"}).build();
  const std::string sevenZip = archiveFixture("entries.7z");
  for (const Source& source : kSources) {
    SCOPED_TRACE(source.what);
    DPtr<DArchive> archive = DArchive::open(source.make(zip), u"");
    EXPECT_NE(dynamic_cast<DZipArchive*>(archive.get()), nullptr);
    EXPECT_EQ(readAll(archive->openEntry(u"readme.txt")), "zip");

    // A damaged 7z archive is tried as a zip, which it is not either.
    for (size_t cut : {size_t{6}, size_t{32}, sevenZip.size() / 2, sevenZip.size() - 1}) {
      SCOPED_TRACE(cut);
      EXPECT_EQ(thrownBy([&] { DArchive::open(source.make(sevenZip.substr(0, cut)), u""); }).code,
                Code::IO);
    }
  }
}

// A program that reads only zip archives never maps the 7z decoder's library, nor the libraries
// that come with it; the first 7z archive loads it. A fresh process shows what was loaded.
TEST_F(D7zipArchiveTest, OnlyA7zArchiveLoadsTheDecodersLibrary) {
  FreshChildren fresh;
  EXPECT_EXIT(
      {
        const std::string zip = ZipBuilder().add({.name = "readme.txt", .data = "zip"}).build();
        for (const Source& source : kSources) {
          DPtr<DArchive> archive = DArchive::open(source.make(zip), u"");
          if (readAll(archive->openEntry(u"readme.txt")) != "zip") std::_Exit(1);
        }
        if (tqm::io::detail::sevenZipLibraryLoaded()) std::_Exit(2);
        DArchive::open(kSources[1].make(archiveFixture("entries.7z")), u"");
        std::_Exit(tqm::io::detail::sevenZipLibraryLoaded() ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(D7zipArchiveTest, DamagedEntryData) {
  // Bytes in the middle of the packed data (after the 32-byte start header, before the
  // headers at the end) belong to some entry; that entry fails, the archive stays usable.
  std::string damaged = archiveFixture("entries.7z");
  for (size_t i = 40; i < 200; ++i) damaged[i] = static_cast<char>(~damaged[i]);
  DPtr<DArchive> archive = DArchive::open(kSources[0].make(damaged), u"");
  int failures = 0;
  DPtr<tqm::util::DVector> names = archive->entryNames();
  for (int32_t i = 0; i < names->size(); ++i) {
    DPtr<DString> name = static_cast<DString*>(names->elementAt(i));
    const int32_t code = thrownBy([&] { archive->openEntry(name); }).code;
    EXPECT_TRUE(code == 0 || code == Code::IO) << narrow(name->view());
    failures += code != 0;
  }
  EXPECT_GT(failures, 0);
  EXPECT_EQ(readAll(archive->openEntry(u"empty.txt")), "");
}

// The level file (6,300 bytes) is over the entry limit: listed, and refused as too large. The
// files together (6,300 + 9 + 10 + 10 + 9 + 9 bytes) must fit the archive limit.
TEST_F(D7zipArchiveTest, ArchiveLimits) {
  const std::string sevenZip = archiveFixture("entries.7z");
  {
    ArchiveLimitsScope limits({.entryBytes = 1000, .archiveBytes = 1 << 20});
    DPtr<DArchive> archive = DArchive::open(kSources[0].make(sevenZip), u"");
    EXPECT_EQ(archive->getEntrySize(u"data/level1.vi2"), 6300);
    EXPECT_TRUE(archive->exists(u"data/level1.vi2"));
    EXPECT_EQ(messageThrownBy([&] { archive->openEntry(u"data/level1.vi2"); }),
              u"\"data/level1.vi2\" is too large");
    EXPECT_EQ(archive->entryNames()->size(), 7);
    EXPECT_EQ(readAll(archive->openEntry(u"readme.txt")), "hello 7z\n");
  }
  {
    ArchiveLimitsScope limits({.entryBytes = 1 << 20, .archiveBytes = 6347});
    EXPECT_EQ(readAll(DArchive::open(kSources[0].make(sevenZip), u"")->openEntry(u"Aa")),
              "Aa content");
  }
  ArchiveLimitsScope limits({.entryBytes = 1 << 20, .archiveBytes = 6346});
  EXPECT_EQ(thrownBy([&] { DArchive::open(kSources[0].make(sevenZip), u""); }).code, Code::IO);
}

// level.7z with the size that its headers declare for the level file replaced by `size`. The
// headers follow the data; the start header gives their place and size and guards both with
// CRCs, which are written anew.
std::string withDeclaredLevelSize(uint64_t size) {
  std::string archive = archiveFixture("level.7z");
  auto field = [&](size_t at, int bytes) {
    uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(archive[at + i]);
    return value;
  };
  auto setField = [&](size_t at, int bytes, uint64_t value) {
    for (int i = 0; i < bytes; ++i) archive[at + i] = static_cast<char>(value >> (8 * i));
  };
  auto crcOf = [&](size_t at, size_t count) {
    return crc32(0, reinterpret_cast<const Bytef*>(archive.data() + at), static_cast<uInt>(count));
  };
  const size_t headers = 32 + field(12, 8);
  // The unpacked size follows its marker 0x0C, 6,300 in the two-byte form; the nine-byte form
  // holds any size.
  const size_t at = archive.find("\x0C\x98\x9C", headers);
  EXPECT_NE(at, std::string::npos);
  std::string encoded(1, '\xFF');
  for (int i = 0; i < 8; ++i) encoded += static_cast<char>(size >> (8 * i));
  archive.replace(at + 1, 2, encoded);
  const uint64_t headerSize = field(20, 8) + encoded.size() - 2;
  setField(20, 8, headerSize);
  setField(28, 4, crcOf(headers, headerSize));
  setField(8, 4, crcOf(12, 20));
  return archive;
}

// A declared size that the packed data cannot back costs no memory: the entry fails as its data
// runs out. One over the entry limit, or past what an entry may hold at all, stays listed (a
// caller learns it is damaged, not missing) and is refused as too large before anything of its
// size is allocated.
TEST_F(D7zipArchiveTest, DeclaredSizesCostNoMemoryBeyondTheData) {
  if (!LargestAllocation::available()) GTEST_SKIP() << "needs AddressSanitizer's hooks";
  EXPECT_EQ(readAll(DArchive::open(kSources[0].make(withDeclaredLevelSize(6300)), u"")
                        ->openEntry(u"data/level1.vi2")),
            levelFile());
  struct Case {
    uint64_t declared;
    int32_t size;
    bool tooLarge;
  } const cases[] = {
      {1000000, 1000000, false},
      {uint64_t{48} << 20, 48 << 20, false},
      {(uint64_t{64} << 20) + 1, (64 << 20) + 1, true},
      {uint64_t{2} << 30, INT32_MAX, true},
      {(uint64_t{1} << 32) + 6300, INT32_MAX, true},  // 6,300 if cut to 32 bits
  };
  for (const Source& source : kSources) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(source.what) + ", declaring " + std::to_string(c.declared));
      const std::string sevenZip = withDeclaredLevelSize(c.declared);
      LargestAllocation largest;
      DPtr<DArchive> archive = DArchive::open(source.make(sevenZip), u"");
      EXPECT_TRUE(archive->exists(u"data/level1.vi2"));
      EXPECT_EQ(archive->getEntrySize(u"data/level1.vi2"), c.size);
      EXPECT_EQ(archive->entryNames()->size(), 1);
      auto open = [&] { archive->openEntry(u"/data\\level1.vi2"); };
      EXPECT_EQ(thrownBy(open).code, Code::IO);
      EXPECT_EQ(messageThrownBy(open), c.tooLarge ? u"\"data/level1.vi2\" is too large" : u"");
      EXPECT_LT(largest.bytes(), 200000u);
    }
  }
}

// Entries that the decoder delivers in pieces, with sizes on and next to the points where their
// room grows. Checksums are not checked, so only the bytes show a piece out of place.
TEST_F(D7zipArchiveTest, EntriesAroundTheirRoomsGrowthPoints) {
  ArchiveFiles files;
  for (const size_t size : kRoomGrowthSizes)
    files.emplace_back(std::to_string(size), positionalRuns(size));
  const std::string sevenZip = libarchiveWritten(archive_write_set_format_7zip, files);
  ASSERT_FALSE(sevenZip.empty());
  for (const Source& source : kSources) {
    DPtr<DArchive> archive = DArchive::open(source.make(sevenZip), u"");
    for (const size_t size : kRoomGrowthSizes) {
      SCOPED_TRACE(std::string(source.what) + ", " + std::to_string(size) + " bytes");
      DPtr<DString> name = new DString(std::to_string(size).c_str());
      DPtr<DInputStream> entry;
      ASSERT_EQ(thrownBy([&] { entry = archive->openEntry(name); }), Thrown{});
      EXPECT_EQ(readAll(entry), positionalRuns(size));
    }
  }
}

}  // namespace
