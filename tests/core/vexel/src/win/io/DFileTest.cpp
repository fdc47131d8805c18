/*
 * Checks how a file object turns a name into a path inside the program folder. Separators of
 * either kind collapse to one backslash. A name with a whole "." or ".." component is refused,
 * even when a trailing zero unit hides it, while dots inside a component are allowed. exists and
 * mkdir are then tried on the real folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/Narrow.h"
#include "support/TempProgramFolder.h"
#include "support/Thrown.h"
#include "win/io/DFile.h"

namespace {

using tqm::io::DFile;
using tqm::lang::DPtr;
using tqm::lang::DString;
namespace Code = tqm::lang::DExceptionCode;

TEST(DFile, NormalisesSeparators) {
  TempProgramFolder folder;
  DPtr<DFile> file = new DFile(u"a//b\\\\c");
  // Runs of slashes or backslashes become a single backslash.
  EXPECT_EQ(file->getName()->view(), u"a\\b\\c");
  EXPECT_EQ(file->getPath()->view(), folder.platformPath() + u"\\a\\b\\c");
  EXPECT_EQ(DPtr<DFile>(new DFile(u"x///\\y"))->getName()->view(), u"x\\y");
  EXPECT_STREQ(file->getClassName(), "DFile");
  EXPECT_TRUE(file->isClassW(u"DFile"));
}

TEST(DFile, RefusesDotComponents) {
  TempProgramFolder folder;
  for (const char16_t* name : {u"x/./y", u"../x", u"x/..", u".", u"..", u"./x", u"x\\.",
                               u"a\\..\\b", u"a//.//b"})
    EXPECT_EQ(thrownBy([&] { DPtr<DFile> f = new DFile(name); }).code, Code::IllegalArgument)
        << narrow(name);
  // A code of 0 means nothing was thrown.
  for (const char16_t* name : {u"..x", u"a.b", u"x..", u".hidden", u"a/...", u"rms"})
    EXPECT_EQ(thrownBy([&] { DPtr<DFile> f = new DFile(name); }).code, 0) << narrow(name);
  EXPECT_EQ(thrownBy([] { DPtr<DFile> f = new DFile(nullptr); }).code, Code::NullPointer);
  DPtr<DString> hidden = new DString(u"..\0", 3);  // the platform would see ".."
  EXPECT_EQ(thrownBy([&] { DPtr<DFile> f = new DFile(hidden); }).code, Code::IllegalArgument);
}

TEST(DFile, ExistsAndMkdir) {
  TempProgramFolder folder;
  DPtr<DFile> rms = new DFile(u"rms");
  EXPECT_FALSE(rms->exists());
  EXPECT_TRUE(rms->mkdir());
  EXPECT_TRUE(rms->exists());
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "rms"));
  // mkdir answers false when the directory already exists.
  EXPECT_FALSE(rms->mkdir());
  // Look-ups ignore case.
  EXPECT_TRUE(DPtr<DFile>(new DFile(u"RMS"))->exists());
  folder.writeFile("rms/CFG", "x");
  EXPECT_TRUE(DPtr<DFile>(new DFile(u"rms/CFG"))->exists());
  // mkdir also answers false when the parent directory is missing.
  EXPECT_FALSE(DPtr<DFile>(new DFile(u"a/b"))->mkdir());
}

}  // namespace
