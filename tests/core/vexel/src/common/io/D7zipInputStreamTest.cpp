/*
 * Tests the process-wide current archive that D7zipInputStream reads through. openArchive mounts a
 * zip or 7z file from the temporary program folder and picks the archive type from the file's
 * contents. getSize and open then resolve names against the mounted archive. closeArchive empties
 * the slot, and setCurrentArchive puts an archive back into it.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/io/D7zipArchive.h"
#include "common/io/D7zipInputStream.h"
#include "common/io/DZipArchive.h"
#include "support/ArchiveFiles.h"
#include "support/DebugCapture.h"
#include "support/TempProgramFolder.h"
#include "support/Thrown.h"
#include "support/ZipBuilder.h"

namespace {

using tqm::io::D7zipArchive;
using tqm::io::D7zipInputStream;
using tqm::io::DArchive;
using tqm::io::DInputStream;
using tqm::io::DZipArchive;
using tqm::lang::DPtr;
namespace Code = tqm::lang::DExceptionCode;

class CurrentArchive : public ::testing::Test {
 protected:
  // The current archive is static state shared by every test, so teardown unmounts it; otherwise
  // the next test would start with an archive mounted and its null checks would fail.
  ~CurrentArchive() override { D7zipInputStream::closeArchive(); }

  TempProgramFolder folder;
  DebugCapture quiet;
};

TEST_F(CurrentArchive, NothingMounted) {
  EXPECT_EQ(D7zipInputStream::getCurrentArchive(), nullptr);
  // With nothing mounted, lookups throw IO rather than answering -1, unlike a missing entry in a
  // mounted archive.
  EXPECT_EQ(thrownBy([] { D7zipInputStream::getSize(u"a"); }).code, Code::IO);
  EXPECT_EQ(thrownBy([] { D7zipInputStream::open(u"a"); }).code, Code::IO);
  D7zipInputStream::closeArchive();  // nothing to do

  // A missing file fails the way the file stream does, and leaves nothing mounted.
  EXPECT_EQ(thrownBy([] { D7zipInputStream::openArchive(u"game.dat", u""); }).code, Code::IO);
  EXPECT_EQ(D7zipInputStream::getCurrentArchive(), nullptr);
}

TEST_F(CurrentArchive, MountingFilesOfEitherKind) {
  folder.writeFile("game.dat",
                   ZipBuilder().add({.name = "dat/options.dat", .data = "zip"}).build());
  D7zipInputStream::openArchive(u"game.dat", u"");
  DPtr<DArchive> first = D7zipInputStream::getCurrentArchive();
  EXPECT_NE(dynamic_cast<DZipArchive*>(first.get()), nullptr);
  EXPECT_EQ(first->getName()->view(), u"game.dat");
  EXPECT_EQ(D7zipInputStream::getSize(u"/dat/options.dat"), 3);
  EXPECT_EQ(D7zipInputStream::getSize(u"/dat/missing.dat"), -1);
  EXPECT_EQ(readAll(D7zipInputStream::open(u"/dat/options.dat")), "zip");

  // Mounting again fails and keeps the first archive.
  EXPECT_EQ(thrownBy([] { D7zipInputStream::openArchive(u"game.dat", u""); }).code, Code::IO);
  EXPECT_EQ(D7zipInputStream::getCurrentArchive(), first);

  // A stream opened before closeArchive still reads its data afterwards: emptying the slot does
  // not end streams already taken from it.
  DPtr<DInputStream> kept = D7zipInputStream::open(u"dat/options.dat");
  D7zipInputStream::closeArchive();
  EXPECT_EQ(D7zipInputStream::getCurrentArchive(), nullptr);
  EXPECT_EQ(readAll(kept), "zip");

  folder.writeFile("data/game.7z", archiveFixture("entries.7z"));
  D7zipInputStream::openArchive(u"data/game.7z", u"");
  EXPECT_NE(dynamic_cast<D7zipArchive*>(D7zipInputStream::getCurrentArchive().get()), nullptr);
  // A leading backslash resolves like a leading slash, and names without any leading separator
  // resolve too.
  EXPECT_EQ(readAll(D7zipInputStream::open(u"\\readme.txt")), "hello 7z\n");
  EXPECT_EQ(D7zipInputStream::getSize(u"data/level1.vi2"), 6300);

  // setCurrentArchive replaces whatever is mounted without the check openArchive makes, so this
  // succeeds while the 7z archive is mounted.
  D7zipInputStream::setCurrentArchive(first);
  EXPECT_EQ(D7zipInputStream::getSize(u"dat/options.dat"), 3);
}

}  // namespace
