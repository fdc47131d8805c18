#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/io/D7zipArchive.h"
#include "common/io/D7zipInputStream.h"
#include "common/io/DByteArrayInputStream.h"
#include "common/io/DZipArchive.h"
#include "support/ArchiveFiles.h"
#include "support/ArchiveLimitsScope.h"
#include "support/ByteArrays.h"
#include "support/DebugCapture.h"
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

// The level file (6,300 bytes) is over the entry limit: absent for every call alike. The
// files together (6,300 + 9 + 10 + 10 + 9 + 9 bytes) must fit the archive limit.
TEST_F(D7zipArchiveTest, ArchiveLimits) {
  const std::string sevenZip = archiveFixture("entries.7z");
  {
    ArchiveLimitsScope limits({.entryBytes = 1000, .archiveBytes = 1 << 20});
    DPtr<DArchive> archive = DArchive::open(kSources[0].make(sevenZip), u"");
    EXPECT_EQ(archive->getEntrySize(u"data/level1.vi2"), -1);
    EXPECT_FALSE(archive->exists(u"data/level1.vi2"));
    EXPECT_EQ(thrownBy([&] { archive->openEntry(u"data/level1.vi2"); }).code, Code::IO);
    EXPECT_EQ(archive->entryNames()->size(), 6);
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

}  // namespace
